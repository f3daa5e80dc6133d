#pragma once

#include "shared/netcode/network_message.h"

// The two exchanges that open a battle connection, and the drop-team descriptions of the same family.

namespace Qel::Lumo::Shared {

struct MessageMapEntry {
    std::uint32_t Code = 0;
    std::string Name;

    void Transfer(auto& io) { io(Code, Name); }
};

/// The server's first datagram. It travels without a code, since the client learns the codes from it.
struct ClientConnectedResponse {
    static constexpr std::string_view MessageName = "ClientConnectedResponse";

    std::vector<MessageMapEntry> MessageMap;

    void Transfer(auto& io) { io(MessageMap); }
};

/// Asks for a seat in a game, for the sender or for a bot that it runs.
struct JoinRequest {
    static constexpr std::string_view MessageName = "JoinRequest";

    std::string GameId;
    std::string GameMode;
    std::string GameMap;
    std::int32_t GameConfigVersion = 0;
    std::string PlayerId;
    std::string PlayerName;
    std::int32_t MinPlayersInRoom = 0;
    std::int32_t MaxPlayersInRoom = 0;
    std::int32_t WaitPlayersTime = 0; // seconds
    std::int32_t OpenToJoinTime = 0;  // seconds
    Maybe<std::int32_t> TeamId;
    bool Bot = false;
    bool CreateNewRoom = false;
    bool Scenario = false;
    std::string DropTeam;    // a configured team's name, empty for a player
    std::string CheckSum;    // of the client's replicated schema
    std::string MsgCheckSum; // of the fields above
    /// The session token of the player's login, by which a battle host knows that the sender is `PlayerId`. A room
    /// in the game's own process needs none.
    std::string AuthToken;

    void Transfer(auto& io) {
        io(GameId, GameMode, GameMap, GameConfigVersion, PlayerId, PlayerName, MinPlayersInRoom, MaxPlayersInRoom,
           WaitPlayersTime, OpenToJoinTime, TeamId, Bot, CreateNewRoom, Scenario, DropTeam, CheckSum, MsgCheckSum,
           AuthToken);
    }
};

namespace JoinRequestCheckSum {

/// Covers every field but `MsgCheckSum` itself and `AuthToken`.
std::string Calc(const JoinRequest& request);

} // namespace JoinRequestCheckSum

/// The texts of `ErrorResponse`.
namespace JoinErrors {

inline constexpr std::string_view WrongMessageCheckSum = "WRONG_MGS_CHECK_SUM";
inline constexpr std::string_view WrongCheckSum = "WRONG_CHECK_SUM";
inline constexpr std::string_view InternalError = "INTERNAL_ERROR";

} // namespace JoinErrors

struct ErrorResponse {
    std::string Message;

    void Transfer(auto& io) { io(Message); }
};

struct SuccessJoinResponse {
    std::string GameId;
    std::uint32_t ActorId = 0;

    void Transfer(auto& io) { io(GameId, ActorId); }
};

/// Holds exactly one of its two parts.
struct JoinResponse {
    static constexpr std::string_view MessageName = "JoinResponse";

    Maybe<ErrorResponse> Error;
    Maybe<SuccessJoinResponse> Success;

    void Transfer(auto& io) { io(Error, Success); }
};

/// Descriptions as they travel. The namespace parts them from the meta rules' types of the same names.
namespace Messages {

struct CharacterDescription {
    std::string Id;
    std::int32_t Level = 0;

    void Transfer(auto& io) { io(Id, Level); }
};

struct CharacterWeapon {
    std::uint32_t Slot = 0;
    std::string Id;
    std::int32_t Level = 0;

    void Transfer(auto& io) { io(Slot, Id, Level); }
};

struct CharacterAbility {
    std::uint32_t Slot = 0;
    std::string AbilityId;
    std::uint32_t AbilityType = 0;
    std::vector<std::uint8_t> CooldownData;
    std::vector<std::uint8_t> SettingsData;

    void Transfer(auto& io) { io(Slot, AbilityId, AbilityType, CooldownData, SettingsData); }
};

struct NetDropTeamMember {
    std::uint32_t SlotNumber = 0;
    CharacterDescription Character;
    std::vector<Messages::CharacterWeapon> CharacterWeapon;
    std::vector<Messages::CharacterAbility> CharacterAbility;

    void Transfer(auto& io) { io(SlotNumber, Character, CharacterWeapon, CharacterAbility); }
};

struct DropTeam {
    std::string Name;
    std::string Faction;
    std::vector<NetDropTeamMember> Members;

    void Transfer(auto& io) { io(Name, Faction, Members); }
};

struct DropTeams {
    std::vector<DropTeam> KnownDropTeams;

    void Transfer(auto& io) { io(KnownDropTeams); }
};

} // namespace Messages

} // namespace Qel::Lumo::Shared
