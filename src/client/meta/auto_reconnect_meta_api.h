/*
 * A meta API whose calls are tasks and which is itself the object behind OtherPlayers() and
 * MatchMaking(). Those two interfaces are private bases, so their calls are reached only through
 * the two accessors, not on the class directly. The engine objects, timers and main-thread queue
 * come in by reference and must outlive this object. The connection state is an atomic flag with
 * an event beside it, and a thread owned by the object takes a stop token so that the watch can be
 * ended.
 */
#pragma once

#include <atomic>
#include <deque>
#include <thread>

#include "client/meta/meta_api.h"
#include "platform/services/retry.h"
#include "shared/foundation/main_thread_actions_queue.h"

namespace Qel::Meta::Engine {
class GatewayClient;
class IGatewayTransport;
class PlayerManager;
} // namespace Qel::Meta::Engine

namespace Qel::Lumo::Client {

/// The latest round trips of one unbroken connection.
class PingSamples {
public:
    /// Returns the median, in milliseconds like the sample.
    std::int64_t Add(std::int64_t milliseconds);
    // Empties the window, so that round trips from before a break cannot weigh on the median of
    // the next connection.
    void Clear() { _samples.clear(); }

private:
    // An odd size gives a full window one middle value: the fifth of nine in sorted order.
    static constexpr std::size_t Capacity = 9;

    std::deque<std::int64_t> _samples;
};

/// Retries calls, logs in again when the connection was lost, and watches it from the thread "meta_ping".
class AutoReconnectMetaApi final : public IMetaApi, private IOtherPlayersApi, private IMatchMakingApi {
public:
    static constexpr TimeSpan PingPeriod = TimeSpan::FromSeconds(10);

    AutoReconnectMetaApi(Engine::IGatewayTransport& transport, Engine::GatewayClient& gatewayClient,
                         Engine::PlayerManager& playerManager, TaskTimers& timers, IMainThreadActionsQueue& mainThread);

    bool HasConnection() const override { return _hasConnection; }
    GameEvent<GameEventSimpleArg<bool>>& OnChangeConnectionState() override { return *_onChangeConnectionState; }
    IOtherPlayersApi& OtherPlayers() override { return *this; }
    IMatchMakingApi& MatchMaking() override { return *this; }

    Task<Engine::PlayerSnapshot> Auth(Engine::AuthFactors authFactors) override;
    Task<bool> Bind(Engine::AuthFactors authFactors) override;
    Task<Engine::PlayerSnapshot> Get(bool forceSync) override;
    Task<Engine::PlayerSnapshot> ExecuteCommand(Engine::AnyCommand command, std::string transactionId) override;
    Engine::Versioned<Engine::GameConfig> GetGameConfig() const override;
    Task<Engine::PlayerSnapshot> Apply(Engine::TransactionId transaction) override;
    Task<Engine::GetGameServersRpc::Response> GetGameServers() override;

    /// Ends the watch and then the connection, for good.
    void Dispose();

private:
    Task<bool> GetOnlinePlayerStatus(Engine::PlayerId playerId) override;
    Task<OrderedMap<Engine::PlayerId, Engine::PlayerPublicState>>
    GetPlayers(std::vector<Engine::PlayerId> playerIds) override;
    Task<Engine::MatchPlayerRpc::Response> Join(Engine::MatchPlayerRpc::Request request) override;
    Task<Engine::MatchPlayerRpc::Response> Service(Engine::MatchPlayerServiceRpc::Request request) override;
    Task<> Cancel(Engine::CancelMatchingRpc::Request request) override;

    void WatchConnection(const std::stop_token& stop);
    void Ping(PingSamples& samples, const std::stop_token& stop);

    Engine::IGatewayTransport& _transport;
    Engine::GatewayClient& _gatewayClient;
    Engine::PlayerManager& _playerManager;
    TaskTimers& _timers;
    IMainThreadActionsQueue& _mainThread;
    // Starts as true, so a caller that asks before any change was recorded is told that there is a
    // connection.
    std::atomic<bool> _hasConnection = true;
    /// Shared with the changes that still wait for the main thread.
    const std::shared_ptr<GameEvent<GameEventSimpleArg<bool>>> _onChangeConnectionState =
        std::make_shared<GameEvent<GameEventSimpleArg<bool>>>();
    // Keep this member last. Members are destroyed in reverse order, and the destructor of a
    // jthread requests a stop and joins, so the thread has ended before the fields above go away.
    std::jthread _pingThread;
};

} // namespace Qel::Lumo::Client
