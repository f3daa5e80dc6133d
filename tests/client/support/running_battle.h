#pragma once

#include "client/support/running_game.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/input/input.h"
#include "platform/support/content_sandbox.h"
#include "shared/matchmaking/game_room_info.h"

namespace Qel::Lumo::Shared {
class Room;
}

namespace Qel::Lumo::Client {

struct TestBattle {
    std::string map = "Suburb";
    std::string mode = "br";
    /// Without bots the player is alone, and the warm-up lasts until `StartBattle`, which fills the room after all.
    bool hasBots = true;
    /// A predefined drop team, in place of the new player's own.
    std::string dropTeam = {};
    /// A staged battle under `Scenarios/`.
    std::string scenario = {};
};

/// The whole game in a battle that it hosts itself.
class RunningBattle : public RunningGame {
protected:
    /// Changes a content file for this test, before the game is launched. A new file starts out empty.
    void Edit(const std::filesystem::path& file, const std::function<std::string(std::string)>& change);
    /// Launches the game, and runs until the spawn panel of the warm-up is up.
    void Enter(const TestBattle& battle = {});
    /// Leaves by "one more game", and runs as far again.
    void EnterNext(const TestBattle& battle = {});
    /// Cuts the warm-up short, which clears the field.
    void StartBattle();
    /// Drops a robot as the spawn panel would, once that is allowed, and lets it land.
    ClientEntity& Spawn(int slotNumber = 1);
    /// In the room, and without a killer.
    void Kill(const ClientEntity& robot);
    /// Kills the bots' robots, and keeps them from dropping others.
    void RemoveBots();
    /// Holds a key for one frame.
    void Press(KeyCode key);

    Contexts& Ecs() { return Service<Contexts>(); }
    Room& HostedRoom();
    /// The local player as the client knows it, and its robot. Null when there is none.
    ServerEntity* Actor();
    ClientEntity* Robot();
    Input& Devices() { return World().Get<Input>(); }
    SceneObject& Eye();

private:
    void RunToSpawnPanel(const TestBattle& battle);

    std::optional<Qel::Testing::ContentSandbox> _editedContent;
};

} // namespace Qel::Lumo::Client
