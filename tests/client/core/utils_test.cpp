#include <gtest/gtest.h>

#include "client/core/utils/client_utils.h"

namespace Qel::Lumo::Client {
namespace {

TEST(ClientUtils, GroupsDigitsAndEscapesLinks) {
    EXPECT_EQ(TextUtils::ToSpaceStep("1234567", 3, ","), "1,234,567");
    EXPECT_EQ(NumbersFormatter::ToStringWithSpaces(999), "999");
    EXPECT_EQ(NumbersFormatter::ToStringWithSpaces(1002003), "1 002 003");
    EXPECT_EQ(UrlUtils::EscapeURL("a b&c-d"), "a%20b%26c-d");
}

TEST(ClientUtils, TheLastItemFillsTheGapOfARemovedOne) {
    std::vector list{1, 2, 3, 4};
    EXPECT_EQ(ListExtensions::FastRemoveReorder(list, 1), 2);
    EXPECT_EQ(list, (std::vector{1, 4, 3}));
}

}
}
