/*
 * Drives a self-hosted battle from the outside, as far as the spawn panel and then through
 * spawning, killing and key presses. `Edit` has to come before `Enter`, which launches the game;
 * `StartBattle` and `Spawn` need the connection that exists once a battle is entered. Requests go
 * to the room as messages, while kills act directly on the room's own entities, so each method
 * then runs frames until the client has had time to follow.
 */
#include "client/support/running_battle.h"

#include <fstream>

#include "client/battle/game/network/in_proc_connection.h"
#include "client/gui/registry/gui_map.h"
#include "client/meta/match_making_service.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/graphics/camera.h"
#include "shared/camera/camera.h"
#include "shared/combat/kill_utils.h"
#include "shared/entities/core_components.h"
#include "shared/netcode/cheat_messages.h"
#include "shared/netcode/gameplay_messages.h"
#include "shared/players/player_components.h"
#include "shared/rules/game_results.h"
#include "shared/simulation/room.h"
#include "shared/teams/game_utils.h"

namespace Qel::Lumo::Client {

void RunningBattle::Edit(const std::filesystem::path& file, const std::function<std::string(std::string)>& change) {
    if (!_editedContent) {
        options.contentFolder = _editedContent.emplace().Folder();
    }
    // The sandbox may hold a top folder as a link to the shipped one. It is swapped for a real
    // copy first, or the edit would write through to the shipped content. For "a/b/c" the folder
    // copied is "a"; a second edit below it finds no link and keeps the first.
    const std::filesystem::path folder = *file.begin();
    if (std::filesystem::is_symlink(options.contentFolder / folder)) {
        std::filesystem::remove(options.contentFolder / folder);
        std::filesystem::copy(Files::ContentFolder() / folder, options.contentFolder / folder,
                              std::filesystem::copy_options::recursive);
    }
    std::ifstream original(options.contentFolder / file);
    Files::WriteAtomically(options.contentFolder / file, change({std::istreambuf_iterator<char>(original), {}}));
}

void RunningBattle::Enter(const TestBattle& battle) {
    options.goesToBattle = true;
    Launch();
    RunToSpawnPanel(battle);
}

void RunningBattle::EnterNext(const TestBattle& battle) {
    Service<IFinishGameService>().SetOneMoreGameRequested(true);
    Service<IFinishGameService>().Exit();
    RunToSpawnPanel(battle);
}

void RunningBattle::RunToSpawnPanel(const TestBattle& battle) {
    // Set on the launched game's world, before the search gets its frames, because a new launch
    // brings a new world.
    World().Get<MatchMakingServiceCheat>() = {battle.map, battle.mode, battle.scenario};
    // The search shows either in the lobby's states or in the game's own, so both are watched.
    const bool searches = RunUntil([this] {
        return game->LobbyStateName() == "LobbyMatchMakingState" || game->StateName() == "BattleMatchMakingState";
    });
    if (!searches || !RunToState("LoadingState")) {
        throw TimeoutException("No battle was found");
    }
    // The room is adjusted between the search and the opening of the spawn panel, right when
    // loading begins.
    auto& room = World().Get<GameRoomInfo>();
    if (!battle.hasBots) {
        room.LocalNetworkSimulation = SimulationKind::WithoutGeneratedBots;
    }
    if (!battle.dropTeam.empty()) {
        room.DropTeam = StartDropTeam::Create(*Facade().PlayerState().Config.Value, battle.dropTeam);
    }
    if (!RunUntil([this] { return View(GuiMap::SpawnScreen) != nullptr; })) {
        throw TimeoutException("The spawn panel has not opened");
    }
}

void RunningBattle::StartBattle() {
    Service<IClientToServerConnection>().SendReliable(MakeMessage(CheatStartGameRequest{}));
    EXPECT_TRUE(RunUntil([this] { return GameUtils::IsBattleState(Ecs()); }));
}

ClientEntity& RunningBattle::Spawn(int slotNumber) {
    // A request may be refused while dropping is not yet allowed, so it is sent again after each
    // second, for 20 seconds of game time at most. If the player already has a robot, nothing is
    // sent and that one is returned.
    for (int attempts = 20; attempts > 0 && Robot() == nullptr; --attempts) {
        Service<IClientToServerConnection>().SendReliable(
            MakeMessage(SpawnRequest{.SlotNumber = static_cast<std::uint32_t>(slotNumber)}));
        RunFor(1);
    }
    if (Robot() == nullptr) {
        throw TimeoutException("The room refused to spawn the robot");
    }
    return *Robot();
}

void RunningBattle::Kill(const ClientEntity& robot) {
    // The client's entity and the room's are separate objects with the same identity, so the
    // room's is looked up by it. The robot must still exist there. The 12 frames that follow let
    // the death reach the client.
    KillUtils::KillViaSystem(*HostedRoom().World().server().FindEntity(robot.entityIdentity().value));
    RunFor(0.2F);
}

void RunningBattle::Press(KeyCode key) {
    // The release gets a frame of its own, so that two presses in a row count as two.
    Devices().FeedKey(key, true);
    RunFor(FrameSeconds);
    Devices().FeedKey(key, false);
    RunFor(FrameSeconds);
}

Room& RunningBattle::HostedRoom() {
    return Service<InProcConnection>().HostedRoom();
}

ServerEntity* RunningBattle::Actor() {
    ClientContext& client = Ecs().client();
    return client.hasLocalPlayer() ? Ecs().server().FindActor(client.localPlayer().Id) : nullptr;
}

ClientEntity* RunningBattle::Robot() {
    const ServerEntity* actor = Actor();
    return actor != nullptr && actor->hasSpawnedCharacter()
               ? Ecs().client().FindEntity(actor->spawnedCharacter().CharacterId)
               : nullptr;
}

SceneObject& RunningBattle::Eye() {
    return CameraComponentHelper::GetCamera(Ecs().client())->Object();
}

void RunningBattle::RemoveBots() {
    ServerContext& room = HostedRoom().World().server();
    // Spawners are stopped before the kills; otherwise a bot could drop a new robot and the group
    // might not empty. The group follows later changes, so the wait below looks at the live
    // members.
    for (ServerEntity& bot : room.GetGroup(ServerMatcher::BotCharacterSpawner)) {
        bot.isAiPreventAutoSpawnOnServer(true);
    }
    auto& robots = room.GetGroup(ServerMatcher::AllOf(ServerMatcher::Character, ServerMatcher::AiBrain));
    for (ServerEntity& robot : robots) {
        KillUtils::KillViaSystem(robot);
    }
    EXPECT_TRUE(RunUntil([&] { return robots.IsEmpty(); }));
    RunFor(1);
}

} // namespace Qel::Lumo::Client
