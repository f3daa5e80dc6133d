// Added to the precompiled header for tests.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
