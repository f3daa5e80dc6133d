/*
 * Grades the connection by the median ping and by the rate of server states against the room's
 * normal rate, and offers the lower of the two as the quality. Execute takes samples on each run
 * but grades only when RecheckTimePeriod has passed, and a grading also moves the countdown that
 * ends a bad connection.
 */
#include "client/battle/game/connection_quality_watch.h"

#include "base/fields.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/foundation/identities.h"
#include "shared/netcode/network_peer.h"
#include "shared/netcode/replication_components.h"
#include "shared/services/performance_service.h"

namespace Qel::Lumo::Client {
namespace {

using enum ConnectionQualityType;

constexpr std::size_t MaxHistoryLength = 30;
constexpr int GoodGradingsRequired = 3;

} // namespace

void GameConnectionQualityConfig::Describe(Fields& fields) {
    fields("RecheckTimePeriod", RecheckTimePeriod);
    fields("MediumQualityPing", MediumQualityPing);
    fields("LowQualityPing", LowQualityPing);
    fields("DisconnectOnBadConnectionPeriod", DisconnectOnBadConnectionPeriod);
}

void DisconnectConfig::Describe(Fields& fields) {
    fields("timeActivateDisconnectButtonInGame", timeActivateDisconnectButtonInGame);
    fields("delayDisconnectSystem", delayDisconnectSystem);
    fields("delayShowDialog", delayShowDialog);
}

void GameConnectionQualityWatchSystem::Execute() {
    SamplePing();
    CountServerState();
    // The first run grades at once, as there is no earlier grading to wait for.
    if (_lastGrading && (Clock::Uptime() - *_lastGrading).TotalSeconds() <= _config.RecheckTimePeriod) {
        return;
    }
    _lastGrading = Clock::Uptime();

    const ConnectionQualityType byPing = GradePing();
    const ConnectionQualityType lowest = std::min(byPing, GradeServerRate());
    // A grading below Low sets the count back to 0, and the quality stays None until three in a
    // row reach at least Low. Lowest grades of Low, High and Normal, in this order from the start,
    // give None, None and Normal.
    _goodGradingsInARow = lowest >= Low ? _goodGradingsInARow + 1 : 0;
    _quality = _goodGradingsInARow >= GoodGradingsRequired ? lowest : None;
    DisconnectIfStillBad();
}

bool GameConnectionQualityWatchSystem::IsSimulationConnection() const {
    return _connection.IsSimulation();
}

Maybe<float> GameConnectionQualityWatchSystem::FindMetric(ConnectionQualityMetric metric) const {
    if (metric == ConnectionQualityMetric::Ping) {
        return _ping;
    }
    return metric == ConnectionQualityMetric::ServerRate ? _serverRate : _serverRateFactor;
}

void GameConnectionQualityWatchSystem::SamplePing() {
    const Maybe<int> ping = _connection.Ping();
    if (!ping) {
        return;
    }
    if (_pingHistory.size() < MaxHistoryLength) {
        _pingHistory.push_back(*ping);
        Report("ping", static_cast<float>(*ping));
    } else {
        // With the history full, the oldest sample is overwritten: the 31st since the last grading
        // goes to index 0, the 32nd to index 1.
        _pingHistory[_historyOverflowIndex++ % MaxHistoryLength] = *ping;
    }
}

void GameConnectionQualityWatchSystem::CountServerState() {
    if (!_normalServerRate) {
        const ServerEntity* room = _contexts.server().FindActor(RukActorId::System);
        if (room == nullptr) {
            return;
        }
        _normalServerRate = room->replicationFps().value;
    }
    // The clock restarts on each run until a state has been counted, so the wait for the first one
    // does not lower the rate.
    if (_receivedStates == 0) {
        _receiveTime.Restart();
    }
    if (_contexts.client().isServerStateReceived()) {
        ++_receivedStates;
    }
}

ConnectionQualityType GameConnectionQualityWatchSystem::GradePing() {
    if (_pingHistory.empty()) {
        _ping = {};
        return None;
    }
    std::ranges::sort(_pingHistory);
    // Of an even number of samples this takes the upper of the middle two: 20 and 40 give 40,
    // which is Normal by the default limits. Sorting in place is fine, as the history is emptied
    // below.
    const int median = _pingHistory[_pingHistory.size() / 2];
    _ping = static_cast<float>(median);
    _pingHistory.clear();
    _historyOverflowIndex = 0;
    return median > _config.LowQualityPing ? Low : median > _config.MediumQualityPing ? Normal : High;
}

ConnectionQualityType GameConnectionQualityWatchSystem::GradeServerRate() {
    const double seconds = _receiveTime.Elapsed().TotalSeconds();
    // States are counted only once the normal rate is known, so a count above 0 makes it right to
    // read that rate. With 60 states in 2 seconds and a normal rate of 60, the factor is 0.5,
    // which grades as Low.
    if (_receivedStates > 0 && seconds > 0) {
        _serverRate = static_cast<float>(_receivedStates / seconds);
        _serverRateFactor = _serverRate / static_cast<float>(*_normalServerRate);
    }
    Report("srv_rate", _serverRate);
    Report("srv_frate", _serverRateFactor);
    if (!_normalServerRate) {
        return Unknown;
    }
    return _serverRateFactor <= 0.25F   ? None
           : _serverRateFactor <= 0.5F  ? Low
           : _serverRateFactor <= 0.75F ? Normal
                                        : High;
}

void GameConnectionQualityWatchSystem::DisconnectIfStillBad() {
    if (IsConnected()) {
        _badConnectionTime.Reset();
    } else if (_badConnectionTime.Elapsed().TotalSeconds() >= _config.DisconnectOnBadConnectionPeriod) {
        _connection.Disconnect("Bad connection");
        // Starts a new period, so that a connection that stays bad is not told to disconnect again
        // on the very next grading.
        _badConnectionTime.Restart();
    } else {
        _badConnectionTime.Start();
    }
}

void GameConnectionQualityWatchSystem::Report(std::string_view subject, float value) const {
    if (_performance != nullptr) {
        _performance->TrackPerformance(Symbol::ValueOf(subject), value);
    }
}

} // namespace Qel::Lumo::Client
