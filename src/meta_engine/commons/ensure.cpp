/*
 * Implements the guards that need no template: blank text raises a null reference error, a false
 * condition an invalid operation error.
 */
#include "meta_engine/commons/ensure.h"

#include "base/text.h"

namespace Qel::Meta::Engine::Ensure {

std::string NotBlank(std::string_view value, std::string_view message) {
    if (Text::IsBlank(value)) {
        throw NullReferenceException(std::string(message));
    }
    return std::string(value);
}

void That(bool condition, std::string_view message) {
    if (!condition) {
        throw InvalidOperationException(std::string(message));
    }
}

} // namespace Qel::Meta::Engine::Ensure
