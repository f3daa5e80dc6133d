/*
 * Gathers timing samples during a battle and hands them over as histograms at regular intervals.
 * `PerformanceModule` measures frames with a single stopwatch and feeds `PerformanceService`,
 * which keeps a histogram for each subject and writes them to its storage in `CloseInterval`. The
 * storages here only copy in `Write` and do their reporting in `End`, as analytics events or as a
 * log table. Samples are dropped until the server context has a game, and a histogram is cleared
 * once written, so its next samples belong to a new interval.
 */
#include "client/analytics/battle_performance.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/entities/core_components.h"
#include "shared/foundation/ensure.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger LogStorageLog("Qel.Lumo.Shared.Performance.LogPerformanceStorage");

/// Of rates, the tail that matters is the low end.
bool IsRate(std::string_view subject) {
    return subject == PerformanceSymbols::Fps || subject == PerformanceSymbols::ServerRateSubject ||
           subject == PerformanceSymbols::ServerRateFactorSubject;
}

double FourDecimals(float value) {
    return Round(static_cast<double>(value), 4);
}

} // namespace

void Histogram::Add(float value) {
    if (_count == 0) {
        // The first sample sets all three, since the zeros left by `Clear` would otherwise count
        // as a minimum or maximum.
        _min = _max = _sum = value;
    } else {
        _min = std::min(_min, value);
        _max = std::max(_max, value);
        _sum += value;
    }
    ++_count;
    _values.push_back(value);
    _sorted = false;
}

void Histogram::Clear() {
    _count = 0;
    _min = _max = _sum = 0;
    _values.clear();
    _sorted = true;
}

float Histogram::Median() {
    if (_values.size() < 2) {
        return _values.empty() ? 0 : _values.front();
    }
    Sort();
    // With samples 10, 20, 30 and 40 the index is 2, which gives 30.
    return _values[_values.size() / 2];
}

float Histogram::Get(float percentile) {
    if (_values.size() < 2) {
        return _values.empty() ? 0 : _values.front();
    }
    Sort();
    // The fraction is cut off: percentile 25 of ten samples gives 2.5, so index 2, the third
    // smallest. Percentile 100 would give index 10, one past the end, hence the limit below.
    const auto index = static_cast<std::size_t>(percentile / 100 * static_cast<float>(_count));
    return _values[std::min(index, _values.size() - 1)];
}

void Histogram::Sort() {
    // The exchange marks the samples as sorted and tells whether they already were, so several
    // percentiles in a row cost one sort.
    if (!std::exchange(_sorted, true)) {
        std::ranges::sort(_values);
    }
}

void AnalyticsPerformanceStorage::Write(const GameId& gameId, const std::string& map, float timeSinceStart,
                                        Symbol subject, const Histogram& histogram) {
    // A copy is needed because the service clears the histogram right after this call, while the
    // entry is read only in `End`.
    _entries.push_back({gameId, map, timeSinceStart, subject, histogram.Clone()});
}

void AnalyticsPerformanceStorage::End() {
    for (Entry& entry : _entries) {
        Histogram& samples = entry.histogram;
        const bool isRate = IsRate(entry.subject.Value());
        // The time is cut down to tens, so 47.9 seconds are sent as 40. For rates the percentiles
        // are mirrored: "p90" of the frame rate is the 10th percentile, the rate that about nine
        // tenths of the samples reach.
        _client.CreateEvent("client_performance")
            ->Set("subject", entry.subject.ToString())
            .Set("battle_id", entry.gameId.Value)
            .Set("time_in_battle_seconds", static_cast<int>(entry.timeSinceStart) / 10 * 10)
            .Set("map", entry.map)
            .Set("min", FourDecimals(samples.Min()))
            .Set("max", FourDecimals(samples.Max()))
            .Set("avg", FourDecimals(samples.Avg()))
            .Set("med", FourDecimals(samples.Median()))
            .Set("p90", FourDecimals(samples.Get(isRate ? 10 : 90)))
            .Set("p99", FourDecimals(samples.Get(isRate ? 1 : 99)))
            .Complete();
    }
    _entries.clear();
}

void LogPerformanceStorage::Write(const GameId&, const std::string&, float, Symbol subject,
                                  const Histogram& histogram) {
    _entries.emplace_back(subject, histogram.Clone());
}

void LogPerformanceStorage::End() {
    // Largest total first, so the line limit drops the subjects that took least; equal totals keep
    // the order they were written in.
    std::ranges::stable_sort(_entries, std::ranges::greater(), [](const auto& entry) { return entry.second.Sum(); });
    _text = "Performance:";
    for (std::size_t i = 0; i < std::min(MaxLines, _entries.size()); ++i) {
        auto& [subject, samples] = _entries[i];
        _text +=
            Format("\n  {0,-80} count: {1}, p99: {2:F4}, p95: {3:F4}, p90: {4:F4}, med: {5:F4}, min: {6:F4}, "
                   "max: {7:F4}, avg: {8:F4}, sum: {9:F4}",
                   subject.Value(), samples.Count(), samples.Get(99), samples.Get(95), samples.Get(90), samples.Get(50),
                   samples.Min(), samples.Max(), samples.Sum() / static_cast<float>(samples.Count()), samples.Sum());
    }
    LogStorageLog.Info("{0}", _text);
    _entries.clear();
    _text.clear();
}

PerformanceService::PerformanceService(Contexts& contexts, std::shared_ptr<IPerformanceStorage> storage)
    : _contexts(contexts), _storage(Ensure::NotNull(std::move(storage), "storage")) {}

// Besides testing for a game, this starts the interval clock on the first accepted sample, so both
// tracking methods must go through it.
bool PerformanceService::AcceptsSamples() {
    if (!_contexts.server().hasGame()) {
        return false;
    }
    if (!_timeSinceStart.IsRunning()) {
        _timeSinceStart.Start();
    }
    return true;
}

void PerformanceService::TrackPerformance(Symbol subject, float time) {
    if (!AcceptsSamples()) {
        return;
    }
    const auto index = static_cast<std::size_t>(subject.Index());
    // Doubles until the index fits: index 250 takes 100 to 200 and then 400. Both vectors grow
    // together, because `WriteInterval` uses one index for both, and the size must never be zero
    // or doubling would not end.
    while (index >= _histograms.size()) {
        _histograms.resize(_histograms.size() * 2);
        _histogramSubjects.resize(_histograms.size());
    }
    std::unique_ptr<Histogram>& histogram = _histograms[index];
    if (!histogram) {
        histogram = std::make_unique<Histogram>();
        _histogramSubjects[index] = subject;
        _maxHistogramIndex = std::max(_maxHistogramIndex, subject.Index());
    }
    histogram->Add(time);
}

void PerformanceService::TrackFps(float fps) {
    if (AcceptsSamples()) {
        _fps.Add(fps);
    }
}

void PerformanceService::CloseInterval() {
    if (!_contexts.server().hasGame() || !_timeSinceStart.IsRunning()) {
        return;
    }
    const GameComponent& game = _contexts.server().game();
    const auto timeSinceStart = static_cast<float>(_timeSinceStart.Elapsed().TotalSeconds());
    _storage->Begin();
    // If a write fails, the histograms already written are cleared, and the rest keep their
    // samples for the next interval.
    try {
        WriteInterval(game.id, game.map, timeSinceStart);
    } catch (...) {
        _storage->End();
        _storage->Flush();
        throw;
    }
    _storage->End();
    _storage->Flush();
}

void PerformanceService::WriteInterval(const GameId& gameId, const std::string& map, float timeSinceStart) {
    static const Symbol Fps = Symbol::ValueOf(PerformanceSymbols::Fps);
    _storage->Write(gameId, map, timeSinceStart, Fps, _fps);
    _fps.Clear();
    // The highest index is -1 before the first subject, so the loop is then skipped. Subjects
    // without samples in this interval are left out, while the frame rate above is written in any
    // case.
    for (int index = 0; index <= _maxHistogramIndex; ++index) {
        if (Histogram* histogram = _histograms[static_cast<std::size_t>(index)].get();
            histogram && histogram->Count() > 0) {
            _storage->Write(gameId, map, timeSinceStart, _histogramSubjects[static_cast<std::size_t>(index)],
                            *histogram);
            histogram->Clear();
        }
    }
}

void PerformanceModule::ReportFrameTimings() {
    static const Symbol CpuTime = Symbol::ValueOf("cpu_time");
    static const Symbol GpuTime = Symbol::ValueOf("gpu_time");
    // A time no larger than this counts as not measured. The two times are tested separately, so
    // one can be reported without the other.
    constexpr double TimingLimit = 0.01;
    const auto& latest = _frameTimings.GetLatest();
    if (!latest) {
        return;
    }
    // A time that was not measured is not a number, and fails the test too.
    if (std::abs(latest->cpuFrameTime) > TimingLimit) {
        _service.TrackPerformance(CpuTime, static_cast<float>(latest->cpuFrameTime));
    }
    if (std::abs(latest->gpuFrameTime) > TimingLimit) {
        _service.TrackPerformance(GpuTime, static_cast<float>(latest->gpuFrameTime));
    }
}

float PerformanceModule::Elapsed(Machine::time_point now) const {
    return _stopwatch ? std::chrono::duration<float, std::milli>(now - *_stopwatch).count() : 0;
}

void PerformanceModule::StartFrame() {
    static const Symbol Idle = Symbol::ValueOf("Idle");
    const Machine::time_point now = Machine::now();
    // `FinishFrame` restarted the stopwatch, so this is the gap between two frames. Restarting it
    // below makes the frame's start the zero point for the system timings and for "Total".
    _service.TrackPerformance(Idle, Elapsed(now));
    _stopwatch = now;
}

IExecutionPipelineModuleStep& PerformanceModule::Start(Symbol name, ISystem&) {
    if (_deepProfile) {
        // There is one slot for the running system, so each `Start` needs its `Finish` before the
        // next `Start`, and both must fall within the same frame.
        _system = name;
        _startTime = Elapsed(Machine::now());
    }
    return *this;
}

void PerformanceModule::Finish(bool) {
    if (_deepProfile) {
        _service.TrackPerformance(_system, Elapsed(Machine::now()) - _startTime);
    }
}

void PerformanceModule::FinishFrame() {
    static const Symbol Total = Symbol::ValueOf("Total");
    const Machine::time_point now = Machine::now();
    _service.TrackPerformance(Total, Elapsed(now));
    _stopwatch = now;

    ReportFrameTimings();
    const float frameSeconds = _time.TimeSinceLastFrameSeconds();
    _fpsTime += frameSeconds;
    ++_fpsCount;
    // The rate is an average over at least a second: 63 frames of 0.016 seconds take 1.008 seconds
    // and give 62.5.
    if (_fpsTime >= 1) {
        _service.TrackFps(static_cast<float>(_fpsCount) / _fpsTime);
        _fpsTime = 0;
        _fpsCount = 0;
    }
    // This comes last, so the frame that ends an interval is still counted in it. The countdown
    // also runs while there is no game; `CloseInterval` then writes nothing and the period starts
    // over.
    _timeToReport -= frameSeconds;
    if (_timeToReport <= 0) {
        _service.CloseInterval();
        _timeToReport = _reportPeriod;
    }
}

} // namespace Qel::Lumo::Client
