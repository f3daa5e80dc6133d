#pragma once

#include "shared/netcode/join_messages.h"

// Developer messages. A room honours them only when it allows cheats, but for `CheatStartGameRequest`.

namespace Qel::Lumo::Shared {

/// Ends the match.
struct CheatEndGame {
    static constexpr std::string_view MessageName = "CheatEndGame";

    std::int32_t WinnerTeam = 0; // -1 for a draw

    void Transfer(auto& io) { io(WinnerTeam); }
};

/// Ends the contest zone's round.
struct CheatEndZocRound {
    static constexpr std::string_view MessageName = "CheatEndZocRound";

    std::int32_t WinnerTeam = 0;

    void Transfer(auto& io) { io(WinnerTeam); }
};

/// Kills the sender's robot.
struct CheatKillSelf {
    static constexpr std::string_view MessageName = "CheatKillSelf";

    void Transfer(auto& io) { io(); }
};

/// Takes health away, or with a negative amount adds it.
struct CheatReduceHealth {
    static constexpr std::string_view MessageName = "CheatReduceHealth";

    std::int32_t EntityId = 0;
    std::int32_t Amount = 0;

    void Transfer(auto& io) { io(EntityId, Amount); }
};

/// Spawns a bot of any build. Tutorials and bots placed on a map use it too.
struct CheatSpawnBotRequest {
    static constexpr std::string_view MessageName = "CheatSpawnBotRequest";

    Messages::CharacterDescription Character;
    std::vector<Messages::CharacterWeapon> CharacterWeapon;
    Maybe<Platform::Vector3> CharacterPosition;
    std::string Name;
    std::uint8_t BotTeam = 0;

    void Transfer(auto& io) { io(Character, CharacterWeapon, CharacterPosition, Name, BotTeam); }
};

/// Cuts the warm-up short.
struct CheatStartGameRequest {
    static constexpr std::string_view MessageName = "CheatStartGameRequest";

    bool StartGame = false; // never read

    void Transfer(auto& io) { io(StartGame); }
};

/// Kills every bot's robot.
struct DestroyAllBots {
    static constexpr std::string_view MessageName = "DestroyAllBots";

    void Transfer(auto& io) { io(); }
};

} // namespace Qel::Lumo::Shared
