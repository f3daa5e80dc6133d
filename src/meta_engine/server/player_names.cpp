#include "meta_engine/server/player_names.h"

#include <cstdint>

#include "meta_engine/commons/buffers.h"
#include "meta_engine/server/auth/crypto.h"

namespace Qel::Meta::Engine {

std::string DefaultPlayerNameGenerator::GeneratePlayerName() {
    std::string suffix;
    while (suffix.size() < _nameLength) {
        if (const std::uint8_t byte = Crypto::RandomBytes(1).front(); byte != 0) {
            suffix += Alphabet::CharsAndDigits[byte % Alphabet::CharsAndDigits.size()];
        }
    }
    return "Player " + suffix;
}

} // namespace Qel::Meta::Engine
