/*
 * Keeps the rooms of a battle host in one list, from the join that makes a room to the frame that
 * drops it. Admit looks a request up by name or id, and either makes a room through Create or adds
 * the player to the one found. Service then runs a frame of each room and erases those that
 * ServiceRoom gives up. The two halves meet in the list: ServiceRoom records whether a creator is
 * present, and Create's limits read it, so they go by the last frame.
 */
#include "backend/host/battle_rooms.h"

#include <algorithm>

#include <malloc.h>

#include "base/random.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/foundation/log.h"
#include "shared/rules/game_components.h"

namespace Qel::Lumo::Backend {

using namespace Shared;

namespace {

const Logger Log("BattleRooms");

constexpr char GameIdSeparator = '#';
constexpr std::size_t MaxNameLength = 64;
/// A room that has heard from nobody for this long is given up.
constexpr TimeSpan RoomTimeToLive = TimeSpan::FromMinutes(2);

/// A reason is also a kind of line in the host's log, which a line a minute is written of, so it names nothing that
/// the sender chose.
template <class... TArguments>
void RefuseUnless(bool condition, std::string_view reason, const TArguments&... arguments) {
    if (!condition) {
        throw JoinRefusedException(Format(reason, arguments...));
    }
}

// Keeps what the client asked for within bounds: -5 gives 0 seconds, and 300 gives 60.
TimeSpan RequestedWait(int seconds) {
    return TimeSpan::FromSeconds(std::clamp(seconds, 0, BattleRooms::MaxWaitSeconds));
}

// The part of the id before the separator, so "duel#1f" gives "duel". It is a view into the room's
// own id and must not outlive it.
std::string_view NameOf(const Room& room) {
    const std::string_view id = room.GameId().Value;
    return id.substr(0, id.find(GameIdSeparator));
}

/// Not blank, and with no control character, which a log or a screen would take as one.
bool IsRoomName(std::string_view name) {
    return !Text::IsBlank(name) && name.size() <= MaxNameLength && !Text::HasUnprinted(name);
}

// A room that has no game state yet counts as running, so its name is taken from the moment it is
// made.
bool IsOver(const Room& room) {
    const ServerEntity& game = *room.World().server().gameEntity();
    return game.hasGameState() && game.gameState().state == GameStates::EndBattle;
}

bool Offers(const Model::LumoGameConfig& config, const std::string& mapName, Model::GameMode mode) {
    return std::ranges::any_of(config.Maps, [&](const Model::Map& map) {
        return map.Name == mapName && std::ranges::count(map.AvailableGameModes, mode) > 0;
    });
}

} // namespace

// Takes the full id, suffix included. List nodes don't move, so the pointer holds until Service
// erases that room.
Room* BattleRooms::Find(const GameId& gameId) {
    const auto found =
        std::ranges::find_if(_rooms, [&](Hosted& hosted) { return hosted.room.Get().GameId() == gameId; });
    return found != _rooms.end() ? &found->room.Get() : nullptr;
}

Room& BattleRooms::Admit(const JoinRequest& request, MatchedPlayerData player, const std::string& address) {
    RefuseUnless(request.GameConfigVersion == _config.Version.Value, "the configuration's version is {0}",
                 _config.Version);
    MatchedPlayer member{PlayerId(request.PlayerId), std::move(player)};
    // Looked up before the room is, so that the matchmaker's team applies both to a new room and
    // to a running one.
    const Maybe<std::string> matchedTeam =
        _teams != nullptr ? _teams->TeamOf(request.GameId, Engine::PlayerId(request.PlayerId)) : Maybe<std::string>();
    if (matchedTeam) {
        member.MatchedPlayerData.SetPlayerTeam(*matchedTeam);
    }
    Hosted* found = FindRequested(request.GameId);
    if (found == nullptr) {
        return Create(request, member, address).Get();
    }

    HostedRoom* hosted = &found->room;
    Room& room = hosted->Get();
    RefuseUnless(room.GameMode() == request.GameMode && room.GameMap() == request.GameMap, "the room plays {0} on {1}",
                 room.GameMode(), room.GameMap());
    const MatchedPlayersCollection& members = hosted->Players();
    // A player who is a member already skips this, and so can come back after the room has closed
    // to newcomers.
    if (!members.TryGetPlayer(member.PlayerId) && room.IsOpenToJoin(0)) {
        if (!matchedTeam) {
            // Goes to "b" only when the first team has more than half: 2 of 3 gives 4 > 3, so "b";
            // 1 of 2 gives 2 > 2, which is false, so "a".
            member.MatchedPlayerData.SetPlayerTeam(2 * members.FirstTeamPlayersCount() > members.MembersCount() ? "b"
                                                                                                                : "a");
        }
        room.ExtendRoom({member});
    }
    RefuseUnless(members.TryGetPlayer(member.PlayerId).HasValue(), "the room takes no more players");
    return room;
}

void BattleRooms::Service(const Attendance& present) {
    // The predicate does the work: it runs the room's frame, and its answer decides whether the
    // room is erased.
    if (std::erase_if(_rooms, [&](Hosted& hosted) { return !ServiceRoom(hosted, present); }) > 0) {
        // A room's world is many small blocks, which the allocator would keep for the next room rather than return.
        malloc_trim(0);
    }
}

bool BattleRooms::ServiceRoom(Hosted& hosted, const Attendance& present) {
    Room& room = hosted.room.Get();
    const std::string& gameId = room.GameId().Value;
    hosted.isCreatorPresent = present.contains({gameId, hosted.creator});
    // Pairs sort by game id and then by player, and the empty string sorts first, so this lands on
    // the room's first player if it has one.
    const auto firstPresent = present.lower_bound({gameId, std::string()});
    if (firstPresent != present.end() && firstPresent->first == gameId) {
        hosted.unattended.Reset();
    } else if (!hosted.unattended.IsRunning()) {
        // Started only when not running, so the time counts from the first empty frame. A new
        // room's first player thus has 10 seconds to connect.
        hosted.unattended.Start();
    }
    try {
        room.Service();
        if (hosted.unattended.Elapsed() >= UnattendedLifetime) {
            Log.Info("Room stopped: nobody is in it (game_id={0})", room.GameId());
            return false;
        }
        if (room.IsAlive()) {
            return true;
        }
    } catch (...) {
        // Falls through to the stop below: a room that throws is dropped, and the others still get
        // their frame.
        Log.Error(std::current_exception(), "Unexpected error on servicing a room (game_id={0})", room.GameId());
    }
    Log.Info("Room stopped (game_id={0})", room.GameId());
    return false;
}

// A full id finds its room even after the battle, but a bare name only while the battle runs,
// which frees the name for a new room.
BattleRooms::Hosted* BattleRooms::FindRequested(const std::string& gameId) {
    const auto found = std::ranges::find_if(_rooms, [&](Hosted& hosted) {
        const Room& room = hosted.room.Get();
        return room.GameId().Value == gameId || (NameOf(room) == gameId && !IsOver(room));
    });
    return found != _rooms.end() ? &*found : nullptr;
}

// Every refusal comes before the room is added, so a refused request leaves the list as it was.
HostedRoom& BattleRooms::Create(const JoinRequest& request, const MatchedPlayer& firstPlayer,
                                const std::string& address) {
    const Model::LumoGameConfig& config = *_config.Value;
    const std::string& name = request.GameId;
    const Maybe<Model::GameMode> mode = Model::GameMode::TryParse(request.GameMode);
    // An id with a separator gets here only when no room has it. Taken as a name, it would be cut
    // short by NameOf.
    RefuseUnless(name.find(GameIdSeparator) == std::string::npos, "there is no such game");
    RefuseUnless(IsRoomName(name), "a room's name has 1 to {0} bytes of printed characters", MaxNameLength);
    // Tests the mode before reading it; the options below rely on that.
    RefuseUnless(mode && Offers(config, request.GameMap, *mode), "no map of that name has that mode");
    const auto isOwnRunning = [&](Hosted& hosted) {
        return hosted.creator == request.PlayerId && hosted.isCreatorPresent && !IsOver(hosted.room.Get());
    };
    RefuseUnless(static_cast<std::size_t>(std::ranges::count_if(_rooms, isOwnRunning)) < MaxRoomsPerPlayer,
                 "the player is in a room of their own already");
    const auto isFromAddress = [&](Hosted& hosted) { return hosted.address == address && !IsOver(hosted.room.Get()); };
    RefuseUnless(static_cast<std::size_t>(std::ranges::count_if(_rooms, isFromAddress)) < MaxRoomsPerAddress,
                 "the address has started {0} rooms that run already", MaxRoomsPerAddress);
    // Counts finished rooms too, until Service erases them.
    RefuseUnless(_rooms.size() < MaxRooms, "the host is full");

    const RoomOptions options{.gameId = GameId(name + GameIdSeparator + Guid::NewGuid().ToString("N")),
                              .gameMode = *mode,
                              .gameMap = request.GameMap,
                              .gameConfig = _config,
                              .maxPlayersInRoom = Model::GameModeUtils::GetMaxPlayerCount(*mode, config),
                              .ttl = RoomTimeToLive,
                              .prolongOnClientActivity = true,
                              .openToJoinTime = RequestedWait(request.OpenToJoinTime)};
    // The longer wait wins: with 10 seconds configured, a request for 30 gives 30, and one for 5
    // gives 10.
    const GameServerSettings settings{.WarmupTime =
                                          std::max(config.TypedSettings.WarmUpSettings.RegularBattlesWarmUpTime,
                                                   RequestedWait(request.WaitPlayersTime)),
                                      .GameDuration = HostedRoom::GameDuration(*mode, config),
                                      .StartGameAutomatically = true};
    HostedRoom& hosted =
        _rooms.emplace_back(request.PlayerId, address, options, std::span(&firstPlayer, 1), _metaServer, settings).room;
    hosted.Get().StartRoomTimer();
    Log.Info("Room created (game_id={0},mode={1},map={2})", options.gameId, *mode, options.gameMap);
    return hosted;
}

} // namespace Qel::Lumo::Backend
