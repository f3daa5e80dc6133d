#include "meta_engine/server/player_names.h"

#include <algorithm>
#include <cstdint>

#include "base/exceptions.h"
#include "meta_engine/commons/buffers.h"
#include "meta_engine/server/auth/crypto.h"

namespace Qel::Meta::Engine {
namespace {

/// Controls, and the format characters that reorder, join or hide what follows them.
bool IsUnprinted(char32_t codePoint) {
    return codePoint < 0x20 || (codePoint >= 0x7f && codePoint < 0xa0) || codePoint == 0xad ||
           (codePoint >= 0x200b && codePoint <= 0x200f) || (codePoint >= 0x2028 && codePoint <= 0x202e) ||
           (codePoint >= 0x2060 && codePoint <= 0x206f) || codePoint == 0xfeff ||
           (codePoint >= 0xfff9 && codePoint <= 0xfffb) || (codePoint >= 0xe0000 && codePoint <= 0xe007f);
}

} // namespace

std::string DefaultPlayerNameGenerator::GeneratePlayerName() {
    std::string suffix;
    while (suffix.size() < _nameLength) {
        if (const std::uint8_t byte = Crypto::RandomBytes(1).front(); byte != 0) {
            suffix += Alphabet::CharsAndDigits[byte % Alphabet::CharsAndDigits.size()];
        }
    }
    return "Player " + suffix;
}

std::string PlayerNames::Checked(std::string_view name) {
    const std::string_view trimmed = Text::Trim(name);
    if (trimmed.empty()) {
        throw ArgumentException("A name can't be blank");
    }
    if (!Text::IsValidUtf8(trimmed)) {
        throw ArgumentException("A name must be UTF-8 text");
    }
    const std::u32string codePoints = Text::ToCodePoints(trimmed);
    if (codePoints.size() > MaxLength) {
        throw ArgumentException(Format("A name has at most {0} characters", MaxLength));
    }
    if (std::ranges::any_of(codePoints, IsUnprinted)) {
        throw ArgumentException("A name can't hold control characters");
    }
    return std::string(trimmed);
}

} // namespace Qel::Meta::Engine
