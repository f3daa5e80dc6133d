#pragma once

#include <string>
#include <string_view>
#include <utility>

/// The game's argument guards. Each returns what it tested; `arg` is the argument's name.
namespace Qel::Lumo::Shared::Ensure {

/// An empty `message` stands for the standard one.
[[noreturn]] void ThrowNull(std::string_view arg, std::string_view message);

template <class TPointer>
TPointer NotNull(TPointer&& reference, std::string_view arg, std::string_view message = {}) {
    if (!reference) {
        ThrowNull(arg, message);
    }
    return std::forward<TPointer>(reference);
}

std::string NotBlank(std::string_view text, std::string_view arg);
int NonNegative(int value, std::string_view arg);
int Positive(int value, std::string_view arg);
void That(bool condition, std::string_view arg, std::string_view message);

} // namespace Qel::Lumo::Shared::Ensure
