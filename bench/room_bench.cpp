/*
 * Measures one server frame of a room with ten players and 150 replicated entities. Constructing a
 * FullRoom brings the room to a running battle: it describes the map, joins the peers, spawns
 * their robots and tops the world up with props. Each iteration then calls Upload, which feeds in
 * what the clients would send, and Step, which moves the clock and services the room; only Step is
 * timed. What the room sends ends in a CountingPeer, which adds up sizes. Time comes from a manual
 * clock, so simulated time moves only in Step.
 */
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "backend/expressions/lua_script_engine.h"
#include "base/clock.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/meta_context.h"
#include "ecs_world/server_context.h"
#include "meta_model/config/lumo_game_config.h"
#include "meta_model/config/lumo_game_config_parser.h"
#include "meta_model/config/raw_tables.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/replication_utils.h"
#include "shared/matchmaking/matched_players_collection.h"
#include "shared/netcode/entity_stream.h"
#include "shared/netcode/gameplay_messages.h"
#include "shared/netcode/join_messages.h"
#include "shared/netcode/network_components.h"
#include "shared/netcode/network_message_map.h"
#include "shared/netcode/network_peer.h"
#include "shared/netcode/replication_components.h"
#include "shared/netcode/srv_actor.h"
#include "shared/netcode/srv_network_service.h"
#include "shared/netcode/state_parts.h"
#include "shared/physics/transform_components.h"
#include "shared/players/meta_components.h"
#include "shared/players/player_components.h"
#include "shared/services/time_service.h"
#include "shared/simulation/game_modes.h"
#include "shared/simulation/game_server_client.h"
#include "shared/simulation/game_server_state_manager.h"
#include "shared/simulation/room.h"
#include "shared/simulation/server_execution_pipeline.h"
#include "shared/weapons/weapon_components.h"
#include "shared/wire/bit_buffer_serializer.h"

namespace Qel::Lumo::Shared {
namespace {

constexpr int PlayerCount = 10;
// The total of replicated entities, including those that the players bring, and not the number of
// props.
constexpr int EntityCount = 150;
constexpr float FrameSeconds = 0.05F;
const GameId BenchGameId("bench");

std::shared_ptr<const Model::LumoGameConfig> ShippedConfig() {
    Backend::LuaScriptEngine scriptEngine;
    const auto sources = Model::RawTables::Load(Model::RawTables::ShippedFolder()).Model();
    return Model::LumoGameConfig::CreateFrom(
        Model::LumoGameConfigParser().CreateGameConfig(scriptEngine, sources).Model().Config, false);
}

/// Counts the bytes that it is sent.
struct CountingPeer final : IRoomPlayerPeer {
    explicit CountingPeer(PlayerId playerId) : playerId(std::move(playerId)) {}

    bool Connected() const override { return true; }
    Maybe<int> Mtu() const override { return 1200; }
    Maybe<int> Ping() const override { return {}; }
    std::string Address() const override { return "bench"; }
    Maybe<NetworkPeerGameBinding> Binding() const override { return NetworkPeerGameBinding{BenchGameId, playerId}; }
    bool TryBind(const GameId&, const PlayerId&) override { return true; }
    void SendReliable(ByteSpan datagram) override { bytes += datagram.size(); }
    void SendUnreliable(ByteSpan datagram) override { bytes += datagram.size(); }
    // Frames the message first, so that it counts with its size on the wire and not with its size
    // in memory.
    void SendReliable(const MessagePtr& message) override { SendReliable(NetworkMessageFactory::Frame(map, *message)); }
    void SendUnreliable(const MessagePtr& message) override { SendReliable(message); }
    // Throws, so that a room that drops a player does not quietly go on with fewer of them.
    void Disconnect(std::string_view reason) override { throw InvalidOperationException(std::string(reason)); }

    PlayerId playerId;
    NetworkMessageMap map = RukMessageMapResolver::CollectFrom();
    // Runs from the join on, so it also holds what the set-up sent.
    std::size_t bytes = 0;
};

/// A room whose players all walk, and acknowledge each snapshot two frames late.
class FullRoom final : private IGameServerClient {
public:
    // The order of the steps matters: the map is described before anyone joins, one frame passes
    // between the joins and the spawn requests, and another after them, because Upload
    // dereferences the spawned character of each player.
    explicit FullRoom(std::shared_ptr<const Model::LumoGameConfig> config)
        : room({.gameId = BenchGameId,
                .gameMode = Model::GameMode::TeamDeathMatch,
                .gameMap = "Suburb",
                .gameConfig = {.Value = std::move(config)},
                .maxPlayersInRoom = PlayerCount,
                .ttl = Forever,
                .openToJoinTime = Forever},
               _matched, _stateManager, _time, [this](Room& made, Contexts& world) {
                   // Reads _services, which is declared before room and so is already built
                   // whenever the room calls this.
                   return GameModesFactory::CreateGameMode(made, world, _services);
               }) {
        room.StartRoomTimer();
        DescribeMap();
        for (int i = 0; i < PlayerCount; ++i) {
            Join(i);
        }
        Step();
        // Teams and spawn points both alternate, which leaves five of each to a team. Players 6
        // and 7 are on different teams and both ask for point 3.
        for (std::uint32_t i = 0; i < PlayerCount; ++i) {
            room.Handle(peers[i], MakeMessage(SpawnRequest{.SlotNumber = 1, .PointNumber = i / 2}));
        }
        Step();
        // Fills up to the total: if the players had brought 40 entities, 110 props would be added.
        // The loop ends because AddReplication puts each prop into the counted group.
        while (_server.GetGroup(ServerMatcher::Replication).Count() < EntityCount) {
            ServerEntity& prop = _server.CreateEntity();
            prop.AddPosition({});
            prop.AddHealth({100});
            ReplicationUtils::AddReplication(prop);
        }
    }

    // Sends one datagram for each player with two records, the player's own entity and its robot.
    // It needs the robots to have spawned.
    void Upload() {
        const std::uint32_t sent = _server.FindActor(RukActorId::System)->clientRemoteTime().frame;
        const float now = _time.TimeSinceStart();
        for (const auto& peer : peers) {
            const SrvActor actor = SrvActor::GetPlayerActor(room.World(), peer->playerId);
            const ServerEntity& robot = *actor.GetSpawnedCharacter();
            // The id shifts the angle, so the robots face different ways. They walk a circle of
            // radius 50, where a change of 0.05 in the angle is about 2.5 units of path.
            const float angle = now + static_cast<float>(robot.replicationId().Value);
            const Vector3 heading{std::cos(angle), 0, std::sin(angle)};
            BitBufferSerializer bits;
            // At frame 100 this acknowledges 98. The frame is unsigned, so it must have reached 2
            // by now.
            WriteRecord(bits, actor.Entity(), LastKnownServerStateComponent{sent - 2},
                        ClientRemoteTimeComponent{sent, now, now});
            WriteRecord(bits, robot, PositionComponent{heading * 50}, DirectionComponent{heading});
            NetSyncState header;
            header.channel = static_cast<std::uint8_t>(ReplicationKind::Public);
            header.currentFrame = sent;
            // Must equal the number of WriteRecord calls above.
            header.entitiesCount = 2;
            // Only the first part is sent, so both records have to fit into one.
            room.Handle(peer, MakeMessage(StateParts::Cut(header, bits, {}).front()));
        }
    }

    // The clock moves first, so that the room is serviced at the new time. A step is 0.05 s, or 20
    // frames a second.
    void Step() {
        _clock.Advance(TimeSpan::FromSeconds(FrameSeconds));
        room.Service();
    }

private:
    // About 11 days, while 2000 frames of 0.05 s take 100 s of simulated time, so no limit set to
    // this is reached during the run.
    static inline const TimeSpan Forever = TimeSpan::FromSeconds(1e6);

    // Writes the entity's id, then the index and the content of each component, then an end mark.
    // The fold over the comma runs from left to right, so the components keep the order of the
    // arguments.
    template <class... T>
    static void WriteRecord(IDataWriter& writer, const ServerEntity& entity, const T&... components) {
        writer.WriteUInt(entity.replicationId().Value);
        ((writer.WriteInt(ComponentType::Of<T>().ClientIndex()), ComponentType::Of<T>().WriteTo(writer, &components)),
         ...);
        writer.WriteInt(EntityStream::EndOfComponents);
    }

    void DescribeMap() {
        MetaContext& meta = room.World().meta();
        const auto describe = [&]() -> MetaEntity& {
            MetaEntity& description = meta.CreateEntity();
            // The count already includes the new entity, so each description gets an id one higher
            // than the last.
            description.AddMetaId({MetaId{static_cast<std::uint32_t>(meta.Count())}});
            return description;
        };
        for (int i = 0; i < PlayerCount; ++i) {
            MetaEntity& point = describe();
            point.AddSpawnPoint({});
            point.AddTeam({i % 2 == 0 ? Team::A : Team::B});
            point.AddPosition({{10.0F * static_cast<float>(i), 0, 0}});
            point.AddDirection({Vector3::Forward});
        }
        for (const auto& [id, robot] : room.GameConfig().Characters) {
            describe().AddCharacter({id, 1, {}});
        }
        for (const auto& [id, weapon] : room.GameConfig().Weapons) {
            describe().AddWeaponMetaDefinitions({.weaponId = id});
        }
        // Set by hand, as the descriptions are made here and do not arrive from elsewhere.
        _server.game().metaDataReceived = true;
        _server.game().initialDataReceived = true;
    }

    // The player is added to the matched ones before the request is handled. Even numbers get team
    // "a", in step with the spawn points.
    void Join(int number) {
        const std::string name = Format("player{0}", number);
        MatchedPlayerData data{Engine::Bundle()};
        data.SetPlayerName(name);
        data.SetPlayerTeam(number % 2 == 0 ? "a" : "b");
        data.SetPlayerFactionLevel(0);
        data.SetDropTeam(room.GameConfig().PredefinedDropTeams.at("empyreal_assault").DropTeam);
        _matched.ExtendWith(std::vector{MatchedPlayer{PlayerId(name), data}}, true);

        JoinRequest request;
        // Taken from the room's own world, so that both sides agree. The second sum is calculated
        // from the request itself and therefore comes after it.
        request.CheckSum = room.World().GetContextsCheckSum();
        request.MsgCheckSum = JoinRequestCheckSum::Calc(request);
        room.Handle(peers.emplace_back(std::make_shared<CountingPeer>(PlayerId(name))),
                    MakeMessage(std::move(request)));
    }

    // Commands complete at once and change nothing.
    Task<> ExecutePlayerCommand(std::vector<Engine::PlayerId>, Engine::TransactionId, Engine::AnyCommand) override {
        return Task<>::FromResult();
    }

    ManualClock _clock;
    // Stands before _time and room, so that both are built while the manual clock is in place.
    ScopedClock _scopedClock{_clock};
    TimeService _time;
    MatchedPlayersCollection _matched = MatchedPlayersCollection::Unlimited(BenchGameId);
    NullGameServerStateManager _stateManager;
    SrvNetworkService _network{RukMessageMapResolver::CollectFrom()};
    // Without a warm-up and with an endless game, the measured frames all belong to the same
    // battle.
    RoomServices _services{
        _matched, _time, _network, *this, {.WarmupTime = TimeSpan::FromSeconds(0), .GameDuration = Forever}};

public:
    // Declared before room, and so destroyed after it.
    std::vector<std::shared_ptr<CountingPeer>> peers;
    Room room;

private:
    // Refers into the room's world, so it must be declared after room.
    ServerContext& _server = room.World().server();
};

void RoomFrameWith10PeersAnd150Entities(benchmark::State& state) {
    const auto config = ShippedConfig();
    // Read after the config is loaded, so that room_MB leaves the config out.
    const std::size_t heapBefore = mallinfo2().uordblks;
    FullRoom battle(config);
    for ([[maybe_unused]] const auto run : state) {
        state.PauseTiming();
        battle.Upload();
        state.ResumeTiming();
        battle.Step();
    }
    // The battle is still alive here, so this includes whatever it has gathered over the frames.
    state.counters["room_MB"] = static_cast<double>(mallinfo2().uordblks - heapBefore) / 1e6;
    // The first peer stands for all; its total is divided by the number of iterations.
    state.counters["bytes_per_peer"] = {static_cast<double>(battle.peers.front()->bytes),
                                        benchmark::Counter::kAvgIterations};
}
BENCHMARK(RoomFrameWith10PeersAnd150Entities)->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Qel::Lumo::Shared
