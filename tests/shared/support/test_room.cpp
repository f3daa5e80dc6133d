/*
 * Runs a real room for tests and plays its clients and its meta server. The constructor builds the
 * room, starts its timer and writes the descriptions straight into the meta context. After that,
 * `Join`, `Send`, `Spawn` and `StartBattle` hand messages to the room and run a frame through
 * `Step`, so their effects can be read on return. Commands for the meta server are recorded and
 * answered with a reply that the test chooses.
 */
#include "shared/support/test_room.h"

#include "meta_model/config/lumo_game_config.h"
#include "shared/netcode/cheat_messages.h"
#include "shared/netcode/gameplay_messages.h"
#include "shared/netcode/network_components.h"
#include "shared/netcode/network_message_map.h"
#include "shared/physics/transform_components.h"
#include "shared/players/meta_components.h"
#include "shared/simulation/server_execution_pipeline.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Shared {
namespace {

// Shared by the room, its matched players and the peers' bindings, which have to name the same
// game.
const GameId TestGameId("game");

RoomOptions ToRoomOptions(const TestRoomOptions& options) {
    return {.gameId = TestGameId,
            .gameMode = options.mode,
            .gameMap = "Suburb",
            .gameConfig = {.Value = options.config},
            .maxPlayersInRoom = options.maxPlayers,
            .ttl = TimeSpan::FromSeconds(3600),
            .openToJoinTime = TimeSpan::FromSeconds(30)};
}

} // namespace

// The members are built in the order of their declaration in the class. The room comes after the
// services, because its frame is created from them while the room is being made.
TestRoom::TestRoom(const TestRoomOptions& options)
    : matchedPlayers(MatchedPlayersCollection::Unlimited(TestGameId)), _network(RukMessageMapResolver::CollectFrom()),
      _services{matchedPlayers, time, _network, *this, options.settings, options.statisticsWriter},
      room(ToRoomOptions(options), matchedPlayers, _stateManager, time,
           [this](Room& made, Contexts& world) { return GameModesFactory::CreateGameMode(made, world, _services); }) {
    room.StartRoomTimer();
    Upload();
}

void TestRoom::Upload() {
    const auto addSpawnPoint = [this](std::uint32_t beaconId, Vector3 position) -> MetaEntity& {
        MetaEntity& point = Describe();
        point.AddSpawnPoint({beaconId});
        point.AddPosition({position});
        // Faces the middle of the map: a point at (0, 0, -100) looks along (0, 0, 1). A point at
        // the origin would have no direction to normalize.
        point.AddDirection({Normalized(-position)});
        return point;
    };
    for (const float x : {0.0F, 10.0F}) {
        addSpawnPoint(0, {x, 0, -100}).AddTeam({Team::A});
        addSpawnPoint(0, {x, 0, 100}).AddTeam({Team::B});
    }
    // Gets no team, unlike the points of the bases above.
    addSpawnPoint(1, {50, 0, 0});

    for (const auto& [id, robot] : room.GameConfig().Characters) {
        Describe().AddCharacter({id, 1, {}});
    }
    for (const auto& [id, weapon] : room.GameConfig().Weapons) {
        Describe().AddWeaponMetaDefinitions({.weaponId = id});
    }
    contexts.client().CreateEntity();
    // Set after the descriptions are in place, as these flags tell the room that the upload has
    // arrived.
    server.game().metaDataReceived = true;
    server.game().initialDataReceived = true;
}

MetaEntity& TestRoom::Describe() {
    MetaEntity& description = contexts.meta().CreateEntity();
    // The count already includes the new entity, so ids start at 1 in an empty context. They stay
    // unique as long as no meta entity is destroyed.
    description.AddMetaId({MetaId{static_cast<std::uint32_t>(contexts.meta().Count())}});
    return description;
}

void TestRoom::Step() {
    for (ServerEntity& player : server.GetGroup(ServerMatcher::SrvClientPeer)) {
        // Skips disconnected players, so they fall silent and the room can react to that, while
        // connected ones do not go idle during a long `Run`.
        if (const SrvActor actor(player, contexts); actor.TryGetPeer()->Connected()) {
            actor.TrackActivity(TimeSpan::FromSeconds(time.TimeSinceStart()));
        }
    }
    // The clock moves before the service, so the frame sees the new time.
    clock.Advance(TimeSpan::FromSeconds(FrameSeconds));
    room.Service();
}

void TestRoom::Run(float seconds) {
    // Rounds to whole frames, so a float error cannot drop one: 1 second gives 20 frames, 0.02
    // seconds gives none.
    for (long frames = std::lround(seconds / FrameSeconds); frames > 0; --frames) {
        Step();
    }
}

TestPlayer TestRoom::Join(const std::string& name, const std::string& team, const std::string& dropTeam) {
    MatchedPlayerData data{Engine::Bundle()};
    data.SetPlayerName(name);
    data.SetPlayerTeam(team);
    data.SetPlayerFactionLevel(0);
    data.SetDropTeam(room.GameConfig().PredefinedDropTeams.at(dropTeam).DropTeam);
    const PlayerId id(name);
    // The player has to be matched before the request goes out, as the room is to find them among
    // the matched players.
    matchedPlayers.ExtendWith(std::vector{MatchedPlayer{id, data}}, true);
    auto peer = RequestJoin(name);
    // The actor is looked up last, after the frame in which the room lets the player in.
    return {id, std::move(peer), SrvActor::GetPlayerActor(contexts, id)};
}

std::shared_ptr<Qel::Testing::RecordingPeer> TestRoom::RequestJoin(const std::string& sender, JoinRequest request) {
    // Fills in only what is missing, so a test can pass a wrong checksum. The message checksum
    // comes second, because it is calculated from the request as it will be sent.
    if (request.CheckSum.empty()) {
        request.CheckSum = contexts.GetContextsCheckSum();
    }
    if (request.MsgCheckSum.empty()) {
        request.MsgCheckSum = JoinRequestCheckSum::Calc(request);
    }
    auto peer = std::make_shared<Qel::Testing::RecordingPeer>();
    peer->TryBind(TestGameId, PlayerId(sender));
    room.Handle(peer, MakeMessage(std::move(request)));
    Step();
    return peer;
}

ServerEntity& TestRoom::Spawn(const TestPlayer& player, std::uint32_t slotNumber, std::uint32_t pointNumber) {
    // Remembered because a refusal may leave the old robot in place; a non-null robot alone would
    // not prove that the spawn worked.
    const ServerEntity* previous = player.actor.GetSpawnedCharacter();
    Send(player, SpawnRequest{.SlotNumber = slotNumber, .PointNumber = pointNumber});
    ServerEntity* robot = player.actor.GetSpawnedCharacter();
    if (robot == nullptr || robot == previous) {
        throw std::runtime_error("The room refused to spawn the robot");
    }
    return *robot;
}

void TestRoom::StartBattle() {
    // Uses a connection of its own, so the battle can be started before anyone has joined.
    const auto peer = std::make_shared<Qel::Testing::RecordingPeer>();
    peer->TryBind(TestGameId, PlayerId("referee"));
    room.Handle(peer, MakeMessage(CheatStartGameRequest{}));
    Step();
}

Task<> TestRoom::ExecutePlayerCommand(std::vector<Engine::PlayerId> playerIds, Engine::TransactionId transactionId,
                                      Engine::AnyCommand command) {
    // Both lists grow together, so the same index gives a command and its transaction.
    transactions.push_back(std::move(transactionId));
    commands.emplace_back(std::move(playerIds), std::move(command));
    return metaServerReply;
}

} // namespace Qel::Lumo::Shared
