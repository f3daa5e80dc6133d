#pragma once

#include <chrono>
#include <vector>

#include "base/clock.h"
#include "base/ordered_map.h"
#include "shared/foundation/analytics_client.h"
#include "shared/simulation/client_execution_pipeline.h"
#include "shared/simulation/game_settings.h"
#include "shared/simulation/performance_service.h"
#include "shared/simulation/time_service.h"

namespace Qel::Lumo::Client {

/// Reports how each subject's samples were spread, as one "client_performance" event an interval. It takes none before
/// the room's game is known.
class PerformanceService final : public IPerformanceService {
public:
    PerformanceService(Contexts& contexts, Analytics::Client::IAnalyticsClient& client)
        : _contexts(contexts), _client(client) {}

    void TrackPerformance(Symbol subject, float time) override;
    void TrackFps(float fps) override;
    void CloseInterval() override;
    void Flush() override { _client.Flush(); }

private:
    bool AcceptsSamples();
    void Report(std::string_view subject, std::vector<float>& samples) const;

    Contexts& _contexts;
    Analytics::Client::IAnalyticsClient& _client;
    Stopwatch _sinceFirstSample;
    std::vector<float> _fps;
    OrderedMap<Symbol, std::vector<float>> _samples;
};

/// Measures the frame rate, the client's frame and the time between two; in a deep profile, also every system.
class PerformanceModule final : public IExecutionPipelineModule, private IExecutionPipelineModuleStep {
public:
    PerformanceModule(IPerformanceService& service, const ITimeService& time, const PerformanceSettings& settings)
        : _service(service), _time(time), _settings(settings), _timeToReport(settings.reportPeriod) {}

    void StartFrame() override;
    void FinishFrame() override;
    IExecutionPipelineModuleStep& Start(Symbol name, ISystem& system) override;

private:
    /// The machine's own clock: this measures the processor, also when the battle runs in simulated time.
    using Machine = std::chrono::steady_clock;

    void Finish(bool success) override;
    /// Reports the milliseconds since `start`, which begins anew.
    void Lap(Symbol subject, Machine::time_point& start);

    IPerformanceService& _service;
    const ITimeService& _time;
    PerformanceSettings _settings;
    float _timeToReport;
    float _fpsTime = 0;
    int _fpsCount = 0;
    Machine::time_point _phaseStart = Machine::now();
    Machine::time_point _systemStart;
    Maybe<Symbol> _system;
};

} // namespace Qel::Lumo::Client
