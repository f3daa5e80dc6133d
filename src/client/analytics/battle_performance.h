#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/maybe.h"
#include "platform/services/frame_timings.h"
#include "shared/foundation/analytics_client.h"
#include "shared/foundation/ids.h"
#include "shared/matchmaking/game_settings.h"
#include "shared/services/performance_service.h"
#include "shared/services/time_service.h"
#include "shared/simulation/client_execution_pipeline.h"

namespace Qel::Lumo::Client {

namespace PerformanceSymbols {
inline constexpr std::string_view Fps = "fps";
inline constexpr std::string_view ServerRateSubject = "srv_rate";
inline constexpr std::string_view ServerRateFactorSubject = "srv_frate";
} // namespace PerformanceSymbols

/// The samples of one subject since it was last cleared. Adding costs an append; the samples are sorted only when a
/// median or percentile is asked for after new ones came.
class Histogram {
public:
    void Add(float value);
    void Clear();

    int Count() const { return _count; }
    float Min() const { return _min; }
    float Max() const { return _max; }
    float Sum() const { return _sum; }
    float Avg() const { return _count == 0 ? 0 : _sum / static_cast<float>(_count); }
    /// The upper of the two middle samples when their number is even.
    float Median();
    /// The sample below which `percentile` of them lie, by the nearest rank at or below it.
    float Get(float percentile);
    Histogram Clone() const { return *this; }

private:
    void Sort();

    int _count = 0;
    float _min = 0;
    float _max = 0;
    float _sum = 0;
    std::vector<float> _values;
    bool _sorted = true;
};

/// Where the histograms of an interval go: `Begin`, a `Write` for each subject, `End`, then `Flush`.
class IPerformanceStorage {
public:
    virtual ~IPerformanceStorage() = default;
    virtual void Begin() = 0;
    virtual void Write(const GameId& gameId, const std::string& map, float timeSinceStart, Symbol subject,
                       const Histogram& histogram) = 0;
    virtual void End() = 0;
    virtual void Flush() = 0;
};

/// One "client_performance" event a subject, each value to four decimals.
class AnalyticsPerformanceStorage final : public IPerformanceStorage {
public:
    explicit AnalyticsPerformanceStorage(Analytics::Client::IAnalyticsClient& client) : _client(client) {}

    void Begin() override {}
    void Write(const GameId& gameId, const std::string& map, float timeSinceStart, Symbol subject,
               const Histogram& histogram) override;
    void End() override;
    void Flush() override { _client.Flush(); }

private:
    struct Entry {
        GameId gameId;
        std::string map;
        float timeSinceStart;
        Symbol subject;
        Histogram histogram;
    };

    Analytics::Client::IAnalyticsClient& _client;
    std::vector<Entry> _entries;
};

/// A table of the 25 subjects that took longest, for a developer's log.
class LogPerformanceStorage final : public IPerformanceStorage {
public:
    static constexpr std::size_t MaxLines = 25;

    void Begin() override {}
    void Write(const GameId& gameId, const std::string& map, float timeSinceStart, Symbol subject,
               const Histogram& histogram) override;
    void End() override;
    void Flush() override {}

private:
    std::vector<std::pair<Symbol, Histogram>> _entries;
    std::string _text;
};

/// Keeps a histogram a subject, and hands them all to its storage at the end of each interval. It takes no samples
/// before the room's game is known; its clock starts with the first sample after that.
class PerformanceService final : public IPerformanceService {
public:
    PerformanceService(Contexts& contexts, std::shared_ptr<IPerformanceStorage> storage);

    void TrackPerformance(Symbol subject, float time) override;
    void TrackFps(float fps) override;
    /// Ends and flushes the storage also when a write fails; the failure then goes on to the caller.
    void CloseInterval() override;
    void Flush() override { _storage->Flush(); }

private:
    static constexpr std::size_t InitialSubjects = 100;

    bool AcceptsSamples();
    void WriteInterval(const GameId& gameId, const std::string& map, float timeSinceStart);

    Contexts& _contexts;
    std::shared_ptr<IPerformanceStorage> _storage;
    Histogram _fps;
    Stopwatch _timeSinceStart;
    /// By the subjects' dense indices.
    std::vector<std::unique_ptr<Histogram>> _histograms{InitialSubjects};
    std::vector<Symbol> _histogramSubjects{InitialSubjects};
    int _maxHistogramIndex = -1;
};

/// Measures the frame rate, the client's frame, the time between two and the whole frame's on the processor and on
/// the graphics card, where those are measured; in a deep profile, also every system.
class PerformanceModule final : public IExecutionPipelineModule, private IExecutionPipelineModuleStep {
public:
    PerformanceModule(IPerformanceService& service, const ITimeService& time, const FrameTimings& frameTimings,
                      const PerformanceSettings& settings)
        : _service(service), _time(time), _frameTimings(frameTimings), _deepProfile(settings.deepProfile),
          _reportPeriod(settings.reportPeriod), _timeToReport(settings.reportPeriod) {}

    void StartFrame() override;
    void FinishFrame() override;
    IExecutionPipelineModuleStep& Start(Symbol name, ISystem& system) override;

private:
    /// The machine's own clock: this measures the processor, also when the battle runs in simulated time.
    using Machine = std::chrono::steady_clock;

    void Finish(bool success) override;
    /// Milliseconds since the stopwatch was last restarted; 0 before it first was.
    float Elapsed(Machine::time_point now) const;

    void ReportFrameTimings();

    IPerformanceService& _service;
    const ITimeService& _time;
    const FrameTimings& _frameTimings;
    bool _deepProfile;
    float _reportPeriod;
    float _timeToReport;
    float _fpsTime = 0;
    int _fpsCount = 0;
    Maybe<Machine::time_point> _stopwatch;
    Symbol _system;
    float _startTime = 0;
};

} // namespace Qel::Lumo::Client
