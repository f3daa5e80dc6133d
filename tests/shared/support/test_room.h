#pragma once

#include "base/clock.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/meta_context.h"
#include "ecs_world/server_context.h"
#include "meta_model/support/shipped_config.h"
#include "shared/entities/core_components.h"
#include "shared/matchmaking/matched_players_collection.h"
#include "shared/netcode/join_messages.h"
#include "shared/netcode/srv_actor.h"
#include "shared/netcode/srv_network_service.h"
#include "shared/players/player_components.h"
#include "shared/services/time_service.h"
#include "shared/simulation/game_modes.h"
#include "shared/simulation/game_server_client.h"
#include "shared/simulation/game_server_state_manager.h"
#include "shared/simulation/room.h"
#include "shared/support/recording_peer.h"
#include "support/log_guard.h"

namespace Qel::Lumo::Shared {

struct TestRoomOptions {
    Model::GameMode mode = Model::GameMode::TeamDeathMatch;
    /// The places that are still free when the battle begins go to bots.
    int maxPlayers = 2;
    GameServerSettings settings{.WarmupTime = TimeSpan::FromSeconds(60), .GameDuration = TimeSpan::FromSeconds(600)};
    std::shared_ptr<const Model::LumoGameConfig> config = Qel::Testing::ShippedConfig();
    IDpmTtlStatisticsWriter* statisticsWriter = nullptr;
};

/// A player whom a `TestRoom` has let in.
struct TestPlayer {
    PlayerId id;
    std::shared_ptr<Qel::Testing::RecordingPeer> peer;
    SrvActor actor;
};

/// A real room with the whole server frame, in time that passes only by `Step`. The test stands in for the clients.
///
/// What the first client would upload is there from the start: every configured robot and weapon, two spawn points for
/// each base (team A at z = -100, team B at z = 100; x = 0 and 10), and one for beacon 1 at (50, 0, 0).
class TestRoom final : private IGameServerClient {
public:
    static constexpr float FrameSeconds = 0.05F;

    explicit TestRoom(const TestRoomOptions& options = {});

    /// Runs one frame, in which every connected player has been heard of.
    void Step();
    void Run(float seconds);

    /// Has a player matched into team "a" or "b" with a predefined drop team, and lets them join.
    TestPlayer Join(const std::string& name, const std::string& team = "a",
                    const std::string& dropTeam = "empyreal_assault");
    /// Sends a join request, with the checksums that it lacks, over a new connection of `sender`.
    std::shared_ptr<Qel::Testing::RecordingPeer> RequestJoin(const std::string& sender, JoinRequest request = {});

    /// Hands the room a message, and runs the frame that takes it.
    template <MessageRecord T>
    void Send(const TestPlayer& from, T message) {
        room.Handle(from.peer, MakeMessage(std::move(message)));
        Step();
    }

    /// Drops the robot of a drop-team slot. Throws when the room refuses.
    ServerEntity& Spawn(const TestPlayer& player, std::uint32_t slotNumber = 1, std::uint32_t pointNumber = 0);
    /// Ends the warm-up, which clears the field.
    void StartBattle();
    /// Adds a description, as an upload would. The map's objects must be there before the first frame.
    MetaEntity& Describe();

    Qel::Testing::LogGuard log;
    ManualClock clock;
    TimeService time;
    MatchedPlayersCollection matchedPlayers;
    /// What the room has asked of the meta server, and for whom.
    std::vector<std::pair<std::vector<Engine::PlayerId>, Engine::AnyCommand>> commands;
    std::vector<Engine::TransactionId> transactions;
    /// What each of those commands is answered with.
    Task<> metaServerReply = Task<>::FromResult();

private:
    Task<> ExecutePlayerCommand(std::vector<Engine::PlayerId> playerIds, Engine::TransactionId transactionId,
                                Engine::AnyCommand command) override;
    void Upload();

    ScopedClock _scopedClock{clock};
    NullGameServerStateManager _stateManager;
    SrvNetworkService _network;
    RoomServices _services;

public:
    Room room;
    Contexts& contexts = room.World();
    ServerContext& server = contexts.server();
};

} // namespace Qel::Lumo::Shared
