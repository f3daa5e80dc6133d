/*
 * Works on UTF-8 text held in plain strings: conversion, case mapping, splitting, quoting, number
 * parsing, hex and Base64. Operations that count or map characters take a short path for ASCII or
 * go through UTF-32 or UTF-16, and on that way ill-formed bytes are first replaced, so they do not
 * throw. Trimming, splitting and replacing work on bytes and leave ill-formed ones as they are.
 * The parsers answer with an empty optional instead of throwing.
 */
#include "base/text.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>
#include <utf8.h>

namespace Qel::inline Base {
namespace {

constexpr std::string_view WhiteSpace = " \t\n\v\f\r";
constexpr std::string_view Base64Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

/// A run of capitals whose small letters lie `offset` code points further on.
struct CaseRun {
    char32_t first;
    char32_t last;
    char32_t offset;
};

// The gaps are deliberate limits of the mapping: 0xD7 is the multiplication sign, and 0x3A2 is no
// letter, so the final sigma 0x3C2 has no capital here. Example: 0x410 + 32 = 0x430.
constexpr CaseRun CaseRuns[] = {{'A', 'Z', 32},     {0xC0, 0xD6, 32},   {0xD8, 0xDE, 32},  {0x391, 0x3A1, 32},
                                {0x3A3, 0x3AB, 32}, {0x400, 0x40F, 80}, {0x410, 0x42F, 32}};

char32_t Lower(char32_t c) {
    for (const auto& run : CaseRuns) {
        if (c >= run.first && c <= run.last) {
            return c + run.offset;
        }
    }
    return c;
}

char32_t Upper(char32_t c) {
    for (const auto& run : CaseRuns) {
        if (c >= run.first + run.offset && c <= run.last + run.offset) {
            return c - run.offset;
        }
    }
    return c;
}

bool IsAscii(std::string_view text) {
    return std::ranges::all_of(text, [](unsigned char c) { return c < 0x80; });
}

std::string MapCodePoints(std::string_view text, char32_t (*map)(char32_t)) {
    // ASCII letters map to ASCII letters, so the bytes can be mapped one by one without decoding.
    if (IsAscii(text)) {
        std::string mapped(text);
        std::ranges::transform(mapped, mapped.begin(), [map](char c) { return static_cast<char>(map(c)); });
        return mapped;
    }
    auto codePoints = Text::ToCodePoints(text);
    std::ranges::transform(codePoints, codePoints.begin(), map);
    return Text::FromCodePoints(codePoints);
}

std::string Repaired(std::string_view text) {
    // The padding turns a sequence cut off by the end of the text into an ordinary invalid one.
    std::string repaired = utf8::replace_invalid(std::string(text) + "   ");
    // A lead byte asks for at most three more, hence three blanks. Being valid themselves, they
    // come through unchanged as the last three bytes.
    repaired.resize(repaired.size() - 3);
    return repaired;
}

template <class Number>
std::optional<Number> ParseWhole(std::string_view text) {
    text = Text::Trim(text);
    // `std::from_chars` takes a minus but no plus. The plus of "+-5" is left in place so that the
    // parse fails; stripping it would yield -5.
    if (text.starts_with('+') && !text.starts_with("+-")) {
        text.remove_prefix(1);
    }
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the trimmed text: " +42 " gives 42, while "12a", an empty text and a
    // value out of range give nothing.
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

bool Text::IsValidUtf8(std::string_view text) {
    return utf8::is_valid(text.begin(), text.end());
}

std::u32string Text::ToCodePoints(std::string_view text) {
    return utf8::utf8to32(Repaired(text));
}

std::string Text::FromCodePoints(std::u32string_view codePoints) {
    return utf8::utf32to8(codePoints);
}

std::u16string Text::ToUtf16(std::string_view text) {
    return utf8::utf8to16(Repaired(text));
}

std::size_t Text::CodePointCount(std::string_view text) {
    return IsAscii(text) ? text.size() : ToCodePoints(text).size();
}

// Code points above 0xFFFF take two units, so one of them counts 2 here but 1 in `CodePointCount`.
std::size_t Text::Utf16Length(std::string_view text) {
    return IsAscii(text) ? text.size() : ToUtf16(text).size();
}

std::string Text::Substring(std::string_view text, std::size_t start, std::size_t count) {
    const auto codePoints = ToCodePoints(text);
    // A start past the end is pulled back to it, since `substr` would throw; a count that is too
    // large is cut by `substr` itself.
    return FromCodePoints(std::u32string_view(codePoints).substr(std::min(start, codePoints.size()), count));
}

std::string Text::ToLower(std::string_view text) {
    return MapCodePoints(text, Lower);
}

std::string Text::ToUpper(std::string_view text) {
    // The sharp s has no capital of one letter in use: words in capitals write it as "SS".
    constexpr std::string_view SharpS = "\u00DF";
    // No run covers the sharp s, so it is still there to be replaced afterwards. The result can
    // therefore have more letters than the text.
    std::string upper = MapCodePoints(text, Upper);
    return upper.find(SharpS) == std::string::npos ? upper : Replace(upper, SharpS, "SS");
}

bool Text::EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Each run pairs letters of equal UTF-8 length, so valid texts of different sizes cannot
    // match.
    if (a.size() != b.size()) {
        return false;
    }
    if (IsAscii(a) && IsAscii(b)) {
        return std::ranges::equal(a, b, {}, Lower, Lower);
    }
    return ToLower(a) == ToLower(b);
}

std::size_t Text::IgnoreCase::operator()(std::string_view text) const {
    // Texts that `EqualsIgnoreCase` accepts have the same lower-case form, and so the same hash.
    return std::hash<std::string>{}(ToLower(text));
}

std::string_view Text::Trim(std::string_view text) {
    const auto first = text.find_first_not_of(WhiteSpace);
    if (first == std::string_view::npos) {
        // Returns early because the subtraction below needs a position that was found.
        return text.substr(0, 0);
    }
    return text.substr(first, text.find_last_not_of(WhiteSpace) - first + 1);
}

bool Text::IsBlank(std::string_view text) {
    return Trim(text).empty();
}

std::vector<std::string> Text::Split(std::string_view text, char separator, bool keepEmpty) {
    std::vector<std::string> pieces;
    // The `<=` allows one more round at the very end: with `keepEmpty`, "a," gives "a" and "", and
    // an empty text gives one empty piece.
    for (std::size_t start = 0; start <= text.size();) {
        const auto end = std::min(text.find(separator, start), text.size());
        if (keepEmpty || end > start) {
            pieces.emplace_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return pieces;
}

std::string Text::Replace(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    // An empty `from` would match at 0 forever, hence the guard. Only the rest of the text is
    // searched, never what was inserted, so replacing "a" by "aa" ends.
    for (auto at = text.find(from); !from.empty() && at != std::string_view::npos; at = text.find(from)) {
        result.append(text.substr(0, at)).append(to);
        text.remove_prefix(at + from.size());
    }
    return result.append(text);
}

bool Text::IsUnprinted(char32_t codePoint) {
    return codePoint < 0x20 || (codePoint >= 0x7f && codePoint < 0xa0) || codePoint == 0xad ||
           (codePoint >= 0x200b && codePoint <= 0x200f) || (codePoint >= 0x2028 && codePoint <= 0x202e) ||
           (codePoint >= 0x2060 && codePoint <= 0x206f) || codePoint == 0xfeff ||
           (codePoint >= 0xfff9 && codePoint <= 0xfffb) || (codePoint >= 0xe0000 && codePoint <= 0xe007f);
}

bool Text::HasUnprinted(std::string_view text) {
    // Validity is tested first, because `ToCodePoints` would turn bad bytes into replacement
    // characters, which count as printed.
    return !IsValidUtf8(text) || std::ranges::any_of(ToCodePoints(text), IsUnprinted);
}

std::string Text::Quoted(std::string_view text, std::size_t maxLength) {
    std::string quoted = "\"";
    auto next = text.begin();
    // The limit counts code points and single bad bytes of the input, not the characters written:
    // "abcd" with a limit of 2 gives "ab"... (4 bytes).
    for (std::size_t shown = 0; next != text.end() && shown < maxLength; ++shown) {
        const auto start = next;
        char32_t codePoint = 0;
        try {
            codePoint = utf8::next(next, text.end());
        } catch (const utf8::exception&) {
            // Steps over just one byte, so the loop moves on and the next byte gets its own chance
            // to start a valid sequence.
            next = start + 1;
            quoted += fmt::format("\\x{:02x}", static_cast<unsigned char>(*start));
            continue;
        }
        switch (codePoint) {
        case '"':
            quoted += "\\\"";
            break;
        case '\\':
            quoted += "\\\\";
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '\r':
            quoted += "\\r";
            break;
        case '\t':
            quoted += "\\t";
            break;
        default:
            if (IsUnprinted(codePoint)) {
                quoted += fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(codePoint));
            } else {
                quoted.append(start, next);
            }
        }
    }
    quoted += '"';
    if (next != text.end()) {
        quoted += fmt::format("... ({} bytes)", text.size());
    }
    return quoted;
}

std::optional<std::int32_t> Text::TryParseInt(std::string_view text) {
    return ParseWhole<std::int32_t>(text);
}

std::optional<std::int64_t> Text::TryParseLong(std::string_view text) {
    return ParseWhole<std::int64_t>(text);
}

std::optional<double> Text::TryParseDouble(std::string_view text) {
    // Reads a point as the decimal separator whatever the locale, and also accepts "inf" and
    // "nan", as `std::from_chars` does.
    return ParseWhole<double>(text);
}

ByteSpan Text::AsBytes(std::string_view text) {
    // The span borrows the text's memory and is valid only as long as that is.
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string Text::FromBytes(ByteSpan bytes) {
    return {bytes.begin(), bytes.end()};
}

std::string Text::ToHex(ByteSpan bytes) {
    return fmt::format("{:02x}", fmt::join(bytes, ""));
}

std::string Text::ToBase64(ByteSpan bytes) {
    std::string text;
    for (std::size_t start = 0; start < bytes.size(); start += 3) {
        const auto count = std::min<std::size_t>(3, bytes.size() - start);
        std::uint32_t group = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            group = group << 8 | (i < count ? bytes[start + i] : 0);
        }
        for (std::size_t i = 0; i < 4; ++i) {
            // A group of `count` bytes fills `count` + 1 digits and the rest is padding. The
            // single byte 0x4D makes the group 0x4D0000, whose digits 19 and 16 give "TQ==".
            text += i <= count ? Base64Digits[group >> (18 - 6 * i) & 63] : '=';
        }
    }
    return text;
}

std::optional<Bytes> Text::TryParseBase64(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    // Removes two signs at most; a third stays and fails the digit lookup below. An empty text is
    // valid and gives no bytes.
    for (int padding = 0; padding < 2 && text.ends_with('='); ++padding) {
        text.remove_suffix(1);
    }
    Bytes bytes;
    std::uint32_t group = 0;
    int bits = 0;
    for (const char c : text) {
        const auto digit = Base64Digits.find(c);
        if (digit == std::string_view::npos) {
            return std::nullopt;
        }
        group = group << 6 | static_cast<std::uint32_t>(digit);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            // The cast drops bits already written. For "TQ", the group is 19 * 64 + 16 = 1232 with
            // 12 bits; shifted by 4 it gives 77, or 0x4D. The 4 bits left over are ignored.
            bytes.push_back(static_cast<std::uint8_t>(group >> bits));
        }
    }
    return bytes;
}

} // namespace Qel::inline Base
