/*
 * Checks arguments and throws when one breaks its rule. The text and number guards hand the value
 * back, so a call can stand inside an expression.
 */
#include "shared/foundation/ensure.h"

#include "base/exceptions.h"
#include "base/format.h"
#include "base/text.h"

namespace Qel::Lumo::Shared::Ensure {

void ThrowNull(std::string_view arg, std::string_view message) {
    // A custom message replaces the whole text, so `arg` does not appear in it.
    throw ArgumentNullException(message.empty() ? Format("{0} can't be null.", arg) : std::string(message));
}

std::string NotBlank(std::string_view text, std::string_view arg) {
    if (Text::IsBlank(text)) {
        throw ArgumentException(Format("{0} can't be null or empty string.", arg));
    }
    // The result is an owned, untrimmed copy that may outlive the viewed text.
    return std::string(text);
}

int NonNegative(int value, std::string_view arg) {
    if (value < 0) {
        throw ArgumentOutOfRangeException(
            Format("{0} should be eq or greater then zero but {1} was found.", arg, value));
    }
    return value;
}

int Positive(int value, std::string_view arg) {
    // Zero fails here but passes `NonNegative`.
    if (value <= 0) {
        throw ArgumentOutOfRangeException(Format("{0} should be greater then zero but {1} was found.", arg, value));
    }
    return value;
}

void That(bool condition, std::string_view arg, std::string_view message) {
    if (!condition) {
        throw ArgumentException(Format("{0} (Parameter '{1}')", message, arg));
    }
}

} // namespace Qel::Lumo::Shared::Ensure
