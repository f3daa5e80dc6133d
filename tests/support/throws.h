#pragma once

#include <string>

#include "base/exceptions.h"

namespace Qel::Testing {

/// The message of the `TException` that `action` throws; empty when it throws nothing.
template <class TException = Exception, class TAction>
std::string ThrownMessage(TAction action) {
    try {
        static_cast<void>(action());
    } catch (const TException& exception) {
        return exception.what();
    }
    return {};
}

} // namespace Qel::Testing
