/*
 * Checks clocks, periodic actions, a bounded work queue and a restartable service. Timed tests
 * install a manual clock, so their periods elapse only when a test advances it, while latches and
 * joins put the real threads in a known order. Work handed to the queue reports back through the
 * object Execute returns, which carries a value or an error.
 */
#include <atomic>
#include <latch>

#include <gtest/gtest.h>
#include <pthread.h>

#include "meta_engine/commons/errors.h"
#include "meta_engine/commons/service.h"
#include "meta_engine/commons/time.h"
#include "meta_engine/commons/work_queue.h"
#include "support/log_guard.h"
#include "support/throws.h"

namespace Qel::Meta::Engine {
namespace {

using Testing::ThrownMessage;
using TimeCompanion::Millis;
using TimeCompanion::Seconds;

class Timed : public testing::Test {
protected:
    ManualClock clock;
    ScopedClock scope{clock};
};

TEST_F(Timed, ClockOverridesNest) {
    auto outer = Clock::OverrideWith(DateTime(2020, 1, 1));
    {
        const auto inner = Clock::OverrideWith(DateTime(2021, 2, 3, 14));
        EXPECT_EQ(Clock::Now(), inner.Value());
        EXPECT_EQ(DefaultTimeProvider::Instance().Now(), clock.UtcNow());
        // Overrides must close in reverse order: disposing the outer one while the inner is open
        // throws and leaves the outer still in force afterwards.
        EXPECT_EQ(ThrownMessage([&] { outer.Dispose(); }),
                  "Unexpected closed clock period (expected=2020-01-01 00:00:00,found=2021-02-03 14:00:00)");
    }
    EXPECT_EQ(Clock::Now(), outer.Value());
    outer.Dispose();
    EXPECT_EQ(Clock::Now(), clock.UtcNow());
}

TEST_F(Timed, FailingPeriodicalActionWaitsAFullPeriod) {
    PeriodicalAction action(Seconds(10), [] { throw Exception("ran"); });
    clock.Advance(Seconds(9));
    EXPECT_NO_THROW(action.Invoke());
    clock.Advance(Seconds(1));
    EXPECT_THROW(action.Invoke(), Exception);
    // The run that threw at 10 s has already begun a new period, so a second call at the same
    // instant does nothing.
    EXPECT_NO_THROW(action.Invoke());
}

TEST(StabilizationPeriodStrategy, LastPeriodRepeats) {
    const StabilizationPeriodStrategy strategy({Seconds(1), Seconds(30)});
    EXPECT_EQ(strategy.GetPeriodForAttempt(1), Seconds(1));
    EXPECT_EQ(strategy.GetPeriodForAttempt(10), Seconds(30));
    EXPECT_THROW(strategy.GetPeriodForAttempt(0), IndexOutOfRangeException);
}

TEST_F(Timed, WorkQueueRefusesOverflowAndStaleWork) {
    std::latch started(1);
    std::latch release(1);
    FixedSizeWorkQueue queue("q", 1, 2, Millis(100));
    queue.Execute([&] {
        started.count_down();
        release.wait();
    });
    // The worker must have taken the blocking action first, or that action would still fill one of
    // the two queue slots.
    started.wait();
    const auto stale = queue.Execute([] { return 1; });
    clock.Advance(Millis(150));
    // Queued after the 150 ms jump, this action has waited 0 ms and still runs; the earlier one is
    // past its 100 ms limit.
    const auto failing = queue.Execute([] { throw TimeoutException("own"); });
    EXPECT_EQ(MessageOf(queue.Execute([] {}).Error()), "Max limit of actions in queue was reached.");
    release.count_down();
    const auto threadName = [] {
        std::array<char, 16> name{};
        pthread_getname_np(pthread_self(), name.data(), name.size());
        return std::string(name.data());
    };
    // Once this action is done the queue has room again, so the next submission isn't refused as
    // overflow.
    failing.Wait(Seconds(60));
    EXPECT_EQ(queue.Execute(threadName).Result(), "q_0000");
    queue.Shutdown();

    EXPECT_EQ(MessageOf(stale.Error()), "The action waited too long and was canceled (time_in_queue=150ms)");
    EXPECT_THROW(failing.Result(), TimeoutException);
    EXPECT_THROW(queue.Execute([] {}).Result(), InfrastructureException);
}

TEST_F(Timed, WorkQueueRunsEachActionOnceUnderContention) {
    constexpr int Submitters = 4;
    constexpr int Rounds = 300;
    std::atomic<int> runs = 0;
    FixedSizeWorkQueue queue("busy", 3, Submitters, Seconds(1));
    std::vector<std::jthread> submitters;
    for (int i = 0; i < Submitters; ++i) {
        submitters.emplace_back([&] {
            for (int round = 0; round < Rounds; ++round) {
                // Each submitter waits for its result before sending more, so at most 4 actions
                // are pending, which fits the capacity of 4.
                queue.Execute([&] { ++runs; }).Result();
            }
        });
    }
    submitters.clear();
    EXPECT_EQ(runs, Submitters * Rounds);
}

// Fails its first start only. Service blocks until StopRequested opens the latch, and a latch
// can't close again, so one instance supports a single full run.
class FlakyService final : public ServiceBase {
public:
    FlakyService() : ServiceBase("flaky") {}

private:
    void Init() override {
        if (++_starts == 1) {
            throw IOException("no disk");
        }
    }

    void Service() override { _stop.wait(); }
    void StopRequested() override { _stop.count_down(); }

    int _starts = 0;
    std::latch _stop{1};
};

TEST(ServiceBase, SurvivesAFailedStartAndStopsOnRequest) {
    Testing::LogGuard log;
    FlakyService service;
    service.Stop();
    EXPECT_TRUE(log.Contains("[flaky] Can't stop service in 'Created' state."));
    // The exception from Init doesn't escape Start: it is logged once and leaves the service
    // Stopped, from where it can start again.
    service.Start();
    EXPECT_EQ(log.TakeErrors("no disk"), 1);
    EXPECT_EQ(service.State(), ServiceState::Stopped);

    service.Start();
    service.Start();
    EXPECT_TRUE(log.Contains("Can't start service in 'Running' state."));
    service.Stop();
    service.Join();
    EXPECT_EQ(service.State(), ServiceState::Stopped);
}

} // namespace
} // namespace Qel::Meta::Engine
