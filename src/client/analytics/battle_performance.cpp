#include "client/analytics/battle_performance.h"

#include <algorithm>
#include <numeric>

#include "base/numbers.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/simulation/core_components.h"

namespace Qel::Lumo::Client {
namespace {

/// Of sorted samples; 0 when there are none.
float Percentile(const std::vector<float>& sorted, float percent) {
    const auto index = static_cast<std::size_t>(percent / 100 * static_cast<float>(sorted.size()));
    return sorted.empty() ? 0 : sorted[std::min(index, sorted.size() - 1)];
}

float Average(const std::vector<float>& samples) {
    return samples.empty() ? 0
                           : std::accumulate(samples.begin(), samples.end(), 0.0F) / static_cast<float>(samples.size());
}

} // namespace

void PerformanceService::TrackPerformance(Symbol subject, float time) {
    if (AcceptsSamples()) {
        _samples[subject].push_back(time);
    }
}

void PerformanceService::TrackFps(float fps) {
    if (AcceptsSamples()) {
        _fps.push_back(fps);
    }
}

bool PerformanceService::AcceptsSamples() {
    if (!_contexts.server().hasGame()) {
        return false;
    }
    _sinceFirstSample.Start();
    return true;
}

void PerformanceService::CloseInterval() {
    if (!_contexts.server().hasGame() || !_sinceFirstSample.IsRunning()) {
        return;
    }
    Report("fps", _fps);
    for (auto& [subject, samples] : _samples) {
        if (!samples.empty()) {
            Report(subject.Value(), samples);
        }
    }
    Flush();
}

void PerformanceService::Report(std::string_view subject, std::vector<float>& samples) const {
    std::ranges::sort(samples);
    // The tail that matters of a rate is its low end.
    const bool isRate = subject == "fps" || subject == "srv_rate" || subject == "srv_frate";
    const auto rounded = [](float value) { return Round(static_cast<double>(value), 4); };
    const GameComponent& game = _contexts.server().game();
    _client.CreateEvent("client_performance")
        ->Set("subject", std::string(subject))
        .Set("battle_id", game.id.Value)
        .Set("time_in_battle_seconds", static_cast<int>(_sinceFirstSample.Elapsed().TotalSeconds()) / 10 * 10)
        .Set("map", game.map)
        .Set("min", rounded(Percentile(samples, 0)))
        .Set("max", rounded(Percentile(samples, 100)))
        .Set("avg", rounded(Average(samples)))
        .Set("med", rounded(Percentile(samples, 50)))
        .Set("p90", rounded(Percentile(samples, isRate ? 10 : 90)))
        .Set("p99", rounded(Percentile(samples, isRate ? 1 : 99)))
        .Complete();
    samples.clear();
}

void PerformanceModule::StartFrame() {
    static const Symbol Idle = Symbol::ValueOf("Idle");
    Lap(Idle, _phaseStart);
}

IExecutionPipelineModuleStep& PerformanceModule::Start(Symbol name, ISystem&) {
    if (_settings.deepProfile) {
        _system = name;
        _systemStart = Machine::now();
    }
    return *this;
}

void PerformanceModule::Finish(bool) {
    if (_system) {
        Lap(*_system, _systemStart);
    }
}

void PerformanceModule::FinishFrame() {
    static const Symbol Total = Symbol::ValueOf("Total");
    Lap(Total, _phaseStart);

    const float frameSeconds = _time.TimeSinceLastFrameSeconds();
    ++_fpsCount;
    if ((_fpsTime += frameSeconds) >= 1) {
        _service.TrackFps(static_cast<float>(std::exchange(_fpsCount, 0)) / std::exchange(_fpsTime, 0));
    }
    if ((_timeToReport -= frameSeconds) <= 0) {
        _timeToReport = _settings.reportPeriod;
        _service.CloseInterval();
    }
}

void PerformanceModule::Lap(Symbol subject, Machine::time_point& start) {
    const Machine::time_point now = Machine::now();
    _service.TrackPerformance(subject,
                              std::chrono::duration<float, std::milli>(now - std::exchange(start, now)).count());
}

} // namespace Qel::Lumo::Client
