#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Qel::inline Base {

using Bytes = std::vector<std::uint8_t>;
using ByteSpan = std::span<const std::uint8_t>;

/// UTF-8 text. Nothing here depends on the locale, and invalid sequences read as U+FFFD.
namespace Text {

bool IsValidUtf8(std::string_view text);
std::u32string ToCodePoints(std::string_view text);
std::string FromCodePoints(std::u32string_view codePoints);
std::u16string ToUtf16(std::string_view text);
std::size_t CodePointCount(std::string_view text);
std::size_t Utf16Length(std::string_view text);

/// At most `count` code points, starting with the one at `start`.
std::string Substring(std::string_view text, std::size_t start, std::size_t count = std::string::npos);

/// Case mapping covers Latin-1, Greek and Cyrillic.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

std::string_view Trim(std::string_view text);
bool IsBlank(std::string_view text);
std::vector<std::string> Split(std::string_view text, char separator, bool keepEmpty = true);
std::string Replace(std::string_view text, std::string_view from, std::string_view to);

/// Controls, and the format characters that reorder, join or hide what follows them: what a screen or a terminal
/// would not print as a character of its own.
bool IsUnprinted(char32_t codePoint);
/// Whether the text holds such a character, or is not UTF-8.
bool HasUnprinted(std::string_view text);
/// Outside input as a log line may hold it: in double quotes, with quotes, backslashes, unprinted characters and
/// invalid bytes escaped, and cut after `maxLength` code points with the whole length added, so that no peer can
/// forge a line, colour a terminal or fill the log.
std::string Quoted(std::string_view text, std::size_t maxLength = 64);

/// The whole text as a number; surrounding white space and a leading '+' are allowed.
std::optional<std::int32_t> TryParseInt(std::string_view text);
std::optional<std::int64_t> TryParseLong(std::string_view text);
std::optional<double> TryParseDouble(std::string_view text);

ByteSpan AsBytes(std::string_view text);
std::string FromBytes(ByteSpan bytes);
std::string ToHex(ByteSpan bytes);
std::string ToBase64(ByteSpan bytes);
std::optional<Bytes> TryParseBase64(std::string_view text);

/// Hash and equality for containers whose keys ignore case.
struct IgnoreCase {
    std::size_t operator()(std::string_view text) const;
    bool operator()(std::string_view a, std::string_view b) const { return EqualsIgnoreCase(a, b); }
};

} // namespace Text
} // namespace Qel::inline Base
