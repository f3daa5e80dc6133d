/*
 * Small text helpers that return new strings and leave their input as it was.
 */
#include "shared/foundation/string_extensions.h"

#include "shared/foundation/ensure.h"

namespace Qel::Lumo::Shared {

bool IsNullOrWhiteSpace(const Maybe<std::string>& value) {
    return !value || Text::IsBlank(*value);
}

std::string TakeSymbols(std::string_view value, int length) {
    constexpr char32_t LastSingleUnit = 0xFFFF;
    int unitsLeft = Ensure::NonNegative(length, "length");
    std::u32string taken;
    for (const char32_t codePoint : Text::ToCodePoints(value)) {
        // Code points above 0xFFFF take two UTF-16 units. With a length of 2, "a" followed by
        // U+1F600 leaves 1, then -1, so only "a" is kept.
        unitsLeft -= codePoint > LastSingleUnit ? 2 : 1;
        if (unitsLeft < 0) {
            break;
        }
        taken += codePoint;
    }
    return Text::FromCodePoints(taken);
}

std::string ValueOr(const Maybe<std::string>& value, std::string fallback) {
    return value && !value->empty() ? *value : std::move(fallback);
}

std::string RemovePrefix(std::string_view value, std::string_view prefix) {
    // Removes one occurrence at most: "aab" without the prefix "a" is "ab".
    value.remove_prefix(value.starts_with(prefix) ? prefix.size() : 0);
    return std::string(value);
}

std::string RemovePostfix(std::string_view value, std::string_view postfix) {
    value.remove_suffix(value.ends_with(postfix) ? postfix.size() : 0);
    return std::string(value);
}

std::string SafeFormat(std::string_view value, const std::vector<std::string>& args) {
    std::string text(value);
    for (std::size_t index = 0; index < args.size(); ++index) {
        // Later arguments also see text inserted by earlier ones: "{0}" with the arguments "{1}"
        // and "x" ends as "x".
        text = Text::Replace(text, "{" + std::to_string(index) + "}", args[index]);
    }
    return text;
}

} // namespace Qel::Lumo::Shared
