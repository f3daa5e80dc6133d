/*
 * Turns codes into game modes by comparing them with each known mode; Parse relies on TryParse and
 * throws where that comes back empty.
 */
#include "meta_model/config/game_mode.h"

#include "base/exceptions.h"
#include "base/text.h"

namespace Qel::Lumo::Meta::Model {

GameMode GameMode::Parse(std::string_view code) {
    if (const auto mode = TryParse(code)) {
        return *mode;
    }
    throw ArgumentException(Format("Unexpected game mode: {0}", code));
}

Maybe<GameMode> GameMode::TryParse(std::string_view code) {
    for (const GameMode& mode : All) {
        // Picks the overload for text, so "TDM" finds the mode "tdm".
        if (mode == code) {
            return mode;
        }
    }
    return {};
}

bool GameMode::operator==(std::string_view code) const {
    return Text::EqualsIgnoreCase(_code, code);
}

} // namespace Qel::Lumo::Meta::Model
