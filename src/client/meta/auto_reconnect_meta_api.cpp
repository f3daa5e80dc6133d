/*
 * Carries out meta server calls over a connection that may drop, and watches that connection from
 * a thread of its own. Calls on the player run inside `Retry` with a pipeline from
 * `ConnectionConsts`, while most calls made directly on the gateway client reconnect first and are
 * then sent once. The watch thread looks at the transport, measures pings while it is connected,
 * and hands changes of the connection to the main thread's queue.
 */
#include "client/meta/auto_reconnect_meta_api.h"

#include <condition_variable>

#include "base/clock.h"
#include "client/meta/connection_consts.h"
#include "meta_engine/commons/work_queue.h"
#include "meta_engine/gateway_client/client/gateway_client.h"
#include "meta_engine/gateway_client/client/player_manager.h"
#include "shared/foundation/log.h"
#include "shared/foundation/lumo_exception.h"

namespace Qel::Lumo::Client {

using Engine::PlayerSnapshot;

namespace {

const Logger Log("Qel.Lumo.Client.Meta.AutoReconnectMetaApi");

/// How often the watch looks up from waiting for a connection or for a ping's answer.
constexpr TimeSpan CheckPeriod = TimeSpan::FromMilliseconds(50);

// Waits the full time unless a stop is requested, which wakes it early. The predicate is always
// false, so a spurious wake-up does not end the wait.
void Sleep(TimeSpan realTime, const std::stop_token& stop) {
    std::mutex mutex;
    std::unique_lock lock(mutex);
    std::condition_variable_any().wait_for(lock, stop, realTime.ToChrono(), [] { return false; });
}

} // namespace

// Gives the median of the latest samples, at most `Capacity` of them. For an even count it is the
// upper middle one: 40, 10, 30, 20 sort to 10, 20, 30, 40, and index 4 / 2 = 2 gives 30. The new
// sample goes in first, so there is one to index, and sorting a copy keeps the order of arrival by
// which the oldest is dropped.
std::int64_t PingSamples::Add(std::int64_t milliseconds) {
    _samples.push_back(milliseconds);
    if (_samples.size() > Capacity) {
        _samples.pop_front();
    }
    std::vector sorted(_samples.begin(), _samples.end());
    std::ranges::sort(sorted);
    return sorted[sorted.size() / 2];
}

// The thread starts during construction and uses other members at once, so those must be declared
// before `_pingThread`.
AutoReconnectMetaApi::AutoReconnectMetaApi(Engine::IGatewayTransport& transport, Engine::GatewayClient& gatewayClient,
                                           Engine::PlayerManager& playerManager, TaskTimers& timers,
                                           IMainThreadActionsQueue& mainThread)
    : _transport(transport), _gatewayClient(gatewayClient), _playerManager(playerManager), _timers(timers),
      _mainThread(mainThread), _pingThread([this](const std::stop_token& stop) { WatchConnection(stop); }) {}

Task<PlayerSnapshot> AutoReconnectMetaApi::Auth(Engine::AuthFactors authFactors) {
    // The factors are captured by value, since attempts may run after this method has returned its
    // task.
    return Retry<PlayerSnapshot>(ConnectionConsts::RetryOnTimeoutPipeline(_timers),
                                 [this, authFactors] { return _playerManager.Auth(authFactors); });
}

Task<bool> AutoReconnectMetaApi::Bind(Engine::AuthFactors authFactors) {
    return Retry<bool>(ConnectionConsts::RetryOnTimeoutPipeline(_timers),
                       [this, authFactors] { return _playerManager.Bind(authFactors); });
}

Task<PlayerSnapshot> AutoReconnectMetaApi::Get(bool forceSync) {
    return Retry<PlayerSnapshot>(ConnectionConsts::RetryOnTimeoutPipeline(_timers),
                                 [this, forceSync] { return _playerManager.Get(forceSync); });
}

Task<PlayerSnapshot> AutoReconnectMetaApi::ExecuteCommand(Engine::AnyCommand command, std::string transactionId) {
    // Chosen once, outside the retried action, so each attempt carries the same id. An id made
    // inside would turn a repeated command into a new transaction.
    const auto id =
        Text::IsBlank(transactionId) ? Engine::TransactionId::Generate() : Engine::TransactionId(transactionId);
    return Retry<PlayerSnapshot>(ConnectionConsts::RetryOnTimeoutPipeline(_timers),
                                 [this, command, id] { return _playerManager.ExecuteCommand(command, id); });
}

Engine::Versioned<Engine::GameConfig> AutoReconnectMetaApi::GetGameConfig() const {
    return _playerManager.GetConfig();
}

Task<PlayerSnapshot> AutoReconnectMetaApi::Apply(Engine::TransactionId transaction) {
    // An empty result means the transaction was not found yet, and the predicate accepts only a
    // filled one. If the pipeline gives up with an empty result, the check below throws.
    const Maybe<PlayerSnapshot> applied = co_await Retry<Maybe<PlayerSnapshot>>(
        ConnectionConsts::RetryUntilGetResult(_timers),
        [this, transaction] { return _playerManager.TryApply(transaction); },
        [](const Maybe<PlayerSnapshot>& player) { return player.HasValue(); });
    if (!applied) {
        throw LumoException(Format("Can't apply transaction. Transaction {0} not found", transaction));
    }
    co_return *applied;
}

Task<Engine::GetGameServersRpc::Response> AutoReconnectMetaApi::GetGameServers() {
    // There is no `Retry` around this: an error in reconnecting or in the call itself goes to the
    // caller.
    co_await _playerManager.Reconnect();
    co_return co_await _gatewayClient.Matchmaking.GetGameServers();
}

void AutoReconnectMetaApi::Dispose() {
    // Assigning an empty thread requests a stop and joins the old one, so the watch has ended
    // before the client is disposed of.
    _pingThread = {};
    _gatewayClient.Dispose();
}

Task<bool> AutoReconnectMetaApi::GetOnlinePlayerStatus(Engine::PlayerId playerId) {
    co_await _playerManager.Reconnect();
    co_return co_await _gatewayClient.OtherPlayers.GetOnlinePlayerStatus(std::move(playerId));
}

Task<OrderedMap<Engine::PlayerId, Engine::PlayerPublicState>>
AutoReconnectMetaApi::GetPlayers(std::vector<Engine::PlayerId> playerIds) {
    co_await _playerManager.Reconnect();
    co_return co_await _gatewayClient.OtherPlayers.GetPlayers(std::move(playerIds));
}

Task<Engine::MatchPlayerRpc::Response> AutoReconnectMetaApi::Join(Engine::MatchPlayerRpc::Request request) {
    co_await _playerManager.Reconnect();
    co_return co_await _gatewayClient.Matchmaking.Join(std::move(request));
}

Task<Engine::MatchPlayerRpc::Response> AutoReconnectMetaApi::Service(Engine::MatchPlayerServiceRpc::Request request) {
    co_await _playerManager.Reconnect();
    co_return co_await _gatewayClient.Matchmaking.Service(std::move(request));
}

// Goes out on the connection as it stands, with no `Reconnect()` before it.
Task<> AutoReconnectMetaApi::Cancel(Engine::CancelMatchingRpc::Request request) {
    co_await _gatewayClient.Matchmaking.Cancel(std::move(request));
}

void AutoReconnectMetaApi::WatchConnection(const std::stop_token& stop) {
    Engine::NameCurrentThread("meta_ping");
    PingSamples samples;
    while (!stop.stop_requested()) {
        const bool connected = _transport.Connected();
        // The exchange stores the new state and returns the old one, so an event is queued only
        // for a change and not at each look.
        if (_hasConnection.exchange(connected) != connected) {
            // Everything is captured by value because the action runs later on another thread,
            // when this turn's `connected` no longer exists.
            _mainThread.Enqueue([event = _onChangeConnectionState, sender = Sender{this}, connected] {
                event->Dispatch(sender, connected);
            });
        }
        if (connected) {
            Ping(samples, stop);
        } else {
            // Samples from before a loss would distort the median of the next connection.
            samples.Clear();
        }
        // While disconnected, the transport is looked at about every 50 ms; while connected, the
        // next look waits for `PingPeriod`. A stop request cuts either wait short.
        Sleep(connected ? PingPeriod : CheckPeriod, stop);
    }
}

void AutoReconnectMetaApi::Ping(PingSamples& samples, const std::stop_token& stop) {
    try {
        const Stopwatch roundTrip = Stopwatch::StartNew();
        const Task<> answer = _transport.Ping();
        // Waiting in short slices lets a stop request through. One unbounded wait for an answer
        // that never comes would block `Dispose()` in its join.
        while (!answer.Wait(CheckPeriod)) {
            if (stop.stop_requested()) {
                return;
            }
        }
        // Asked before the sample is added, so an answer that throws here leaves the median
        // untouched.
        answer.Result();
        Log.Debug("Meta ping median: {0}ms", samples.Add(roundTrip.ElapsedMilliseconds()));
    } catch (const std::exception&) {
        // A lost ping is no sample. The next look at the transport tells whether the connection went with it.
    }
}

} // namespace Qel::Lumo::Client
