#pragma once

#include <string>

#include "base/exceptions.h"

namespace Qel::Lumo::Shared {

/// A misuse of an entity, group, index or context. Its text is the message, a line break and a hint at the remedy.
class EcsException : public Exception {
public:
    EcsException(const std::string& message, const std::string& hint) : Exception(message + "\n" + hint) {}

    std::string_view TypeName() const override { return "EcsException"; }
};

} // namespace Qel::Lumo::Shared
