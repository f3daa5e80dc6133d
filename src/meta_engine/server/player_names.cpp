/*
 * Makes names for players who have none and checks text that players choose for others to see. The
 * checks run in a fixed order, because counting and classifying characters needs text that is
 * already known to be valid UTF-8. Name checking adds trimming and a length limit to the general
 * check, and turns its reason into an exception.
 */
#include "meta_engine/server/player_names.h"

#include <algorithm>
#include <cstdint>

#include "base/exceptions.h"
#include "meta_engine/commons/buffers.h"
#include "meta_engine/server/auth/crypto.h"

namespace Qel::Meta::Engine {
namespace {

/// U+FDD0 to U+FDEF, and the last two of every plane: no font draws them.
bool IsNoncharacter(char32_t codePoint) {
    // The mask drops the plane and the lowest bit, so 0xfffe, 0xffff, 0x1fffe and 0x1ffff all
    // match.
    return (codePoint >= 0xfdd0 && codePoint <= 0xfdef) || (codePoint & 0xfffe) == 0xfffe;
}

/// The spaces, and the fillers that draw as one.
bool IsBlankCharacter(char32_t codePoint) {
    static constexpr char32_t Blanks[] = {0x20,   0xa0,   0x1680, 0x115f, 0x1160, 0x180e, 0x2028,
                                          0x2029, 0x202f, 0x205f, 0x2800, 0x3000, 0x3164, 0xffa0};
    return (codePoint >= 0x09 && codePoint <= 0x0d) || (codePoint >= 0x2000 && codePoint <= 0x200a) ||
           std::ranges::find(Blanks, codePoint) != std::end(Blanks);
}

} // namespace

std::string DefaultPlayerNameGenerator::GeneratePlayerName() {
    std::string suffix;
    while (suffix.size() < _nameLength) {
        // A zero byte adds nothing and another is drawn, so the loop ends only once the suffix has
        // its full length.
        if (const std::uint8_t byte = Crypto::RandomBytes(1).front(); byte != 0) {
            suffix += Alphabet::CharsAndDigits[byte % Alphabet::CharsAndDigits.size()];
        }
    }
    return "Player " + suffix;
}

std::string_view PlayerNames::WhyNotShown(std::string_view text) {
    if (Text::HasUnprinted(text)) {
        return "can't hold control characters";
    }
    // Bytes that are not UTF-8 were refused above, so decoding gets valid text only.
    const std::u32string codePoints = Text::ToCodePoints(text);
    if (std::ranges::any_of(codePoints, IsNoncharacter)) {
        return "can't hold characters that are not drawn";
    }
    // This also holds for empty text, which has no character to fail the test.
    if (std::ranges::all_of(codePoints, IsBlankCharacter)) {
        return "can't be blank";
    }
    return {};
}

std::string PlayerNames::Checked(std::string_view name) {
    const std::string_view trimmed = Text::Trim(name);
    if (trimmed.empty()) {
        throw ArgumentException("A name can't be blank");
    }
    if (!Text::IsValidUtf8(trimmed)) {
        throw ArgumentException("A name must be UTF-8 text");
    }
    // Counted in code points: 20 two-byte letters are 40 bytes and still pass.
    if (Text::ToCodePoints(trimmed).size() > MaxLength) {
        throw ArgumentException(Format("A name has at most {0} characters", MaxLength));
    }
    if (const std::string_view why = WhyNotShown(trimmed); !why.empty()) {
        throw ArgumentException(Format("A name {0}", why));
    }
    return std::string(trimmed);
}

} // namespace Qel::Meta::Engine
