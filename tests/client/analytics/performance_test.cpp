/*
 * Checks how samples of frame and system times become written statistics: the histogram's figures,
 * the service that gathers samples by subject until an interval is closed, two storages that write
 * them out, and the module that feeds the service from the frame loop. The service tests use a
 * storage that records its calls as text and a clock moved by hand, so the order of writes and
 * their times can be compared exactly. The module tests replace the service itself and look at
 * which subjects reach it.
 */
#include <gmock/gmock.h>

#include "base/clock.h"
#include "client/analytics/battle_performance.h"
#include "client/support/running_game.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/entities/core_components.h"
#include "support/log_guard.h"

namespace Qel::Lumo::Client {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

TEST(Histogram, SpreadOfSamples) {
    struct Case {
        std::vector<float> samples;
        float median, p90, p50, p10, p100, avg, min, max;
    };
    // The expected percentiles fit taking the sorted sample at index count * p / 100, rounded down
    // and held to the last one. For {3, 1, 4, 2}, sorted 1 2 3 4, the 50th is index 2, so 3 and
    // not the mean 2.5; the 100th would be index 4 and is held to 3, so 4. Without samples every
    // figure is 0.
    for (const Case& sample : {Case{{3, 1, 4, 2}, 3, 4, 3, 1, 4, 2.5F, 1, 4}, Case{{7}, 7, 7, 7, 7, 7, 7, 7, 7},
                               Case{{}, 0, 0, 0, 0, 0, 0, 0, 0}, Case{{5, 1, 3}, 3, 5, 3, 1, 5, 3, 1, 5}}) {
        Histogram histogram;
        for (const float value : sample.samples) {
            histogram.Add(value);
        }
        const Histogram copy = histogram.Clone();
        EXPECT_EQ(histogram.Median(), sample.median);
        EXPECT_EQ(histogram.Get(90), sample.p90);
        EXPECT_EQ(histogram.Get(50), sample.p50);
        EXPECT_EQ(histogram.Get(10), sample.p10);
        EXPECT_EQ(histogram.Get(100), sample.p100);
        EXPECT_EQ(histogram.Avg(), sample.avg);
        EXPECT_EQ(histogram.Min(), sample.min);
        EXPECT_EQ(histogram.Max(), sample.max);
        EXPECT_EQ(copy.Count(), std::ssize(sample.samples));
        histogram.Clear();
        EXPECT_EQ(histogram.Count(), 0);
        EXPECT_EQ(histogram.Get(99), 0);
    }
}

/// Keeps what the service writes, and can fail on a write.
struct RecordedStorage final : IPerformanceStorage {
    void Begin() override { calls.emplace_back("begin"); }
    void Write(const GameId&, const std::string&, float timeSinceStart, Symbol subject,
               const Histogram& histogram) override {
        // The throw comes before the push, so a failed write leaves no entry in calls.
        if (subject.Value() == failsOn) {
            throw InvalidOperationException("full");
        }
        calls.push_back(Format("{0} {1} {2}", subject.Value(), histogram.Count(), timeSinceStart));
    }
    void End() override { calls.emplace_back("end"); }
    void Flush() override { calls.emplace_back("flush"); }

    std::vector<std::string> calls;
    std::string failsOn;
};

class Performance : public testing::Test {
protected:
    // Runs after the members below are built, so the service is constructed before the game is
    // known and has to look it up later.
    Performance() { contexts.server().SetGame({.id = GameId("game"), .map = "Suburb"}); }

    ManualClock clock;
    ScopedClock usesClock{clock};
    Contexts contexts;
    std::shared_ptr<RecordedStorage> storage = std::make_shared<RecordedStorage>();
    PerformanceService service{contexts, storage};
};

TEST_F(Performance, WritesEverySubjectOfTheIntervalAndTheFrameRateAlways) {
    std::vector<Symbol> subjects;
    // Makes symbols until one has an index of 250 or more. The empty test comes first because
    // back() needs an element.
    for (int i = 0; subjects.empty() || subjects.back().Index() < 250; ++i) {
        subjects.push_back(Symbol::ValueOf(Format("performance_test_subject_{0}", i)));
    }
    // The last subject is tracked first, yet expected second: the writes do not follow the order
    // of tracking.
    service.TrackPerformance(subjects.back(), 2);
    service.TrackPerformance(subjects.front(), 1);
    service.TrackPerformance(subjects.front(), 3);
    clock.Advance(TimeSpan::FromSeconds(59.9));
    service.CloseInterval();
    // 59.9 + 0.1 makes the second interval's time 60, so it counts from the start and not from the
    // previous close. The subjects had no new samples and are left out, while the frame rate is
    // written with a count of 0.
    clock.Advance(TimeSpan::FromSeconds(0.1));
    service.CloseInterval();

    const std::string first = std::string(subjects.front().Value());
    const std::string last = std::string(subjects.back().Value());
    EXPECT_THAT(storage->calls, ElementsAre("begin", "fps 0 59.9", first + " 2 59.9", last + " 1 59.9", "end", "flush",
                                            "begin", "fps 0 60", "end", "flush"));
}

TEST_F(Performance, EndsAndFlushesAnIntervalWhoseWriteFailed) {
    storage->failsOn = "Total";
    service.TrackPerformance(Symbol::ValueOf("Total"), 1);
    // The error reaches the caller, but the storage still gets its end and flush. The clock has
    // not moved, hence the time 0.
    EXPECT_THROW(service.CloseInterval(), InvalidOperationException);
    EXPECT_THAT(storage->calls, ElementsAre("begin", "fps 0 0", "end", "flush"));
}

TEST_F(Performance, TakesNoSampleBeforeTheGameIsKnown) {
    Contexts empty;
    PerformanceService early(empty, storage);
    early.TrackPerformance(Symbol::ValueOf("Total"), 1);
    early.TrackFps(60);
    early.CloseInterval();
    empty.server().SetGame({.id = GameId("game"), .map = "Suburb"});
    // Nothing is written even now, not so much as an empty frame rate: the samples from before the
    // game was set were dropped, not kept for it.
    early.CloseInterval();
    EXPECT_THAT(storage->calls, IsEmpty());
    EXPECT_THROW(PerformanceService(contexts, nullptr), ArgumentNullException);
}

TEST_F(Performance, AnalyticsTellTimesInWholeTensAndValuesToFourDecimals) {
    const auto recorded = std::make_shared<RecordedAnalytics>();
    Analytics::Client::AnalyticsClient client(recorded);
    AnalyticsPerformanceStorage analytics(client);
    Histogram samples;
    samples.Add(1.23456F);
    analytics.Write(GameId("game"), "Suburb", 59.9F, Symbol::ValueOf("Total"), samples);
    analytics.Write(GameId("game"), "Suburb", 60, Symbol::ValueOf("srv_rate"), samples);
    // Added after both writes, so a maximum of 1.2346 shows that the figures were taken at the
    // write and not at the end. The second End sends nothing more, as each list holds just two
    // values. 59.9 seconds is cut down to 50, not rounded to 60.
    samples.Add(100);
    analytics.End();
    analytics.End();
    EXPECT_THAT(recorded->Values("client_performance", "time_in_battle_seconds"), ElementsAre("50", "60"));
    EXPECT_THAT(recorded->Values("client_performance", "max"), ElementsAre("1.2346", "1.2346"));
}

TEST_F(Performance, TheLogTableListsTheCostliestFirst) {
    Testing::LogGuard log;
    LogPerformanceStorage table;
    Histogram cheap;
    cheap.Add(1);
    Histogram costly;
    costly.Add(10);
    costly.Add(30);
    table.Write(GameId("game"), "Suburb", 1, Symbol::ValueOf("cheap"), cheap);
    table.Write(GameId("game"), "Suburb", 1, Symbol::ValueOf("costly"), costly);
    table.End();
    // The name is padded to 80 characters, 6 of its own and 74 spaces. Of the samples 10 and 30
    // the median is the upper one, and the row comes first though it was written second.
    EXPECT_TRUE(log.Contains("Performance:\n  costly" + std::string(74, ' ') +
                             " count: 2, p99: 30.0000, p95: 30.0000, p90: 30.0000, med: 30.0000, min: 10.0000, max: "
                             "30.0000, avg: 20.0000, sum: 40.0000\n  cheap"));
}

/// Notes each sample's subject.
struct Subjects final : IPerformanceService {
    void TrackPerformance(Symbol subject, float time) override {
        names.push_back(std::string(subject.Value()));
        // Frame times may be negative, as a test below has -0.02 reported; other subjects may not.
        if (!subject.Value().ends_with("_time")) {
            EXPECT_GE(time, 0);
        }
    }
    void TrackFps(float fps) override { names.push_back(Format("fps {0}", fps)); }
    void CloseInterval() override { names.emplace_back("close"); }
    void Flush() override {}

    std::vector<std::string> names;
};

TEST(PerformanceModule, MeasuresSystemsOnlyInADeepProfile) {
    struct System final : ISystem {};
    System system;
    for (const bool deep : {false, true}) {
        Subjects service;
        TimeService time;
        FrameTimings timings;
        // Two frames of 0.5 seconds fill the period of 1, so the second frame also reports 2
        // frames per second and closes the interval.
        PerformanceModule module(service, time, timings, {.deepProfile = deep, .reportPeriod = 1});
        for (int frame = 0; frame < 2; ++frame) {
            time.Advance(0.5F);
            module.StartFrame();
            module.Start(Symbol::ValueOf("MoveSystem"), system).Finish(true);
            module.FinishFrame();
        }
        if (deep) {
            EXPECT_THAT(service.names,
                        ElementsAre("Idle", "MoveSystem", "Total", "Idle", "MoveSystem", "Total", "fps 2", "close"));
        } else {
            EXPECT_THAT(service.names, ElementsAre("Idle", "Total", "Idle", "Total", "fps 2", "close"));
        }
    }
}

TEST(PerformanceModule, ReportsTheFrameTimesThatWereMeasured) {
    struct Case {
        double cpu, gpu;
        std::vector<std::string> reported;
    };
    const double unmeasured = std::numeric_limits<double>::quiet_NaN();
    // A time is reported when its distance from zero is above 0.01: 0.011 and -0.02 are, 0.01 and
    // -0.01 are not. NaN fails such a comparison and so stands for no measurement.
    for (const Case& frame : {Case{4.5, unmeasured, {"cpu_time"}}, Case{0.01, 2, {"gpu_time"}},
                              Case{-0.02, 0.011, {"cpu_time", "gpu_time"}}, Case{unmeasured, -0.01, {}}}) {
        Subjects service;
        TimeService time;
        FrameTimings timings;
        PerformanceModule module(service, time, timings, {.reportPeriod = 30});
        // A frame finished before any timing is set must report no time, or the list below would
        // have extra entries.
        module.FinishFrame();
        timings.SetCpuFrameTime(frame.cpu);
        timings.SetGpuFrameTime(frame.gpu);
        module.FinishFrame();
        std::vector<std::string> reported;
        std::ranges::copy_if(service.names, std::back_inserter(reported),
                             [](const std::string& name) { return name.ends_with("_time"); });
        EXPECT_EQ(reported, frame.reported) << frame.cpu << " " << frame.gpu;
    }
}

} // namespace
} // namespace Qel::Lumo::Client
