#pragma once

#include "base/exceptions.h"

namespace Qel::Lumo::Shared {

/// A configuration or programming error of the game. Its message is a sentence.
QEL_EXCEPTION_KIND(LumoException, Exception);

} // namespace Qel::Lumo::Shared
