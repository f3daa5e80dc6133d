/*
 * Opens a room inside the client's process through a simulation connection and talks to it with
 * the messages a real client would send. The fixture starts the game first, as the player's state
 * and the services come from it, and then describes a battle by hand. The tests cover joining and
 * the lifetime that room and connection share.
 */
#include <gtest/gtest.h>

#include "client/battle/game/network/simulation_connection.h"
#include "client/meta/player_manager.h"
#include "client/support/running_game.h"
#include "ecs_world/contexts.h"
#include "meta_model/economy/lumo_player.h"
#include "shared/matchmaking/game_room_info.h"
#include "shared/netcode/join_messages.h"
#include "shared/netcode/srv_actor.h"
#include "shared/simulation/game_server_client.h"
#include "shared/simulation/room.h"

namespace Qel::Lumo::Client {
namespace {

class HostedRoom : public RunningGame {
protected:
    HostedRoom() {
        Start();
        battle.SceneName = "Suburb";
        battle.GameMode = Model::GameMode::BeaconRush;
        battle.LocalNetworkSimulation = SimulationKind::WithGeneratedBots;
        battle.DropTeam = StartDropTeam("Empyreal_Assault", Model::Faction::Empyreal);
        connection = SimulationConnection::Create(GameId("game"), battle, Facade().PlayerState(),
                                                  Service<LumoPlayerManager>(), &Service<IGameServerClient>());
    }

    GameRoomInfo battle;
    std::unique_ptr<InProcConnection> connection;
};

TEST_F(HostedRoom, LetsInAPlayerWhoseDropTeamIsOnlyNamed) {
    ASSERT_TRUE(battle.DropTeam.IsDropTeamReference());
    Contexts& room = connection->HostedRoom().World();
    // The checksum is taken from the room itself, so the request agrees with it. The message
    // checksum is computed afterwards, because it covers the filled request.
    JoinRequest request{.CheckSum = room.GetContextsCheckSum()};
    request.MsgCheckSum = JoinRequestCheckSum::Calc(request);
    connection->EstablishConnection();
    connection->SendReliable(MakeMessage(request));

    // The answer is there on the first poll, with no frame run in between.
    EXPECT_TRUE(connection->Service().at(0)->As<JoinResponse>()->Success);
    // The battle only named the drop team; the room has looked it up and given the actor its five
    // members.
    EXPECT_EQ(SrvActor::GetPlayerActor(room, PlayerId(Facade().PlayerState().Id())).GetDropTeamMembers().size(), 5U);
}

TEST_F(HostedRoom, StopsAndGoesWithItsConnection) {
    // The handle watches the room without owning it. Dispose stops the room, whose World then
    // throws although the object still exists; only destroying the connection destroys the room
    // and empties the handle.
    const Handle<Room> room(connection->HostedRoom());
    connection->Dispose();
    EXPECT_THROW(room->World(), ObjectDisposedException);
    EXPECT_TRUE(connection->Service().empty());
    connection.reset();
    EXPECT_FALSE(room);
}

} // namespace
} // namespace Qel::Lumo::Client
