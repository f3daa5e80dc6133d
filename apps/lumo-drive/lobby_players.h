#pragma once

#include <filesystem>
#include <string>

#include "base/date_time.h"

namespace Qel::Lumo {

/// The starting states of a driven lobby.
enum class LobbyPlayer {
    Fresh,     ///< Nobody has played yet: the game makes the player.
    Veteran,   ///< Many battles, a league division, tokens for perk levels, and a subscription with rented items.
    Expired,   ///< A subscription that has ended, with rented items still in the drop team.
    Returning, ///< Back after days away: rewards that were reached and left, and a stored compensation.
};

/// Makes the player in an empty data folder, through the meta server that the game finds there and the game's own
/// tables, as it would have played up to `gameStart`. Throws when the tables do not allow that state.
void MakeLobbyPlayer(LobbyPlayer player, const std::filesystem::path& dataFolder,
                     const std::filesystem::path& contentFolder, DateTime gameStart);

} // namespace Qel::Lumo
