#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/exceptions.h"
#include "base/workers.h"

namespace Qel {
namespace {

/// Enough floating-point work on each index that a reordering of operations or a shared accumulator would show.
std::vector<float> Batch(Workers& workers, std::size_t count, std::size_t grain) {
    std::vector<float> outputs(count);
    workers.ForEach(count, grain, [&outputs](std::size_t index) {
        float value = static_cast<float>(index) * 0.37F;
        for (int step = 0; step < 200; ++step) {
            value = std::sin(value) * 1.7F + std::sqrt(static_cast<float>(step) + value * value);
        }
        outputs[index] = value;
    });
    return outputs;
}

TEST(Workers, ABatchGivesTheSameBitsWithAndWithoutThreads) {
    Workers none(0);
    Workers four(4);
    EXPECT_EQ(none.ThreadCount(), 0);
    EXPECT_EQ(four.ThreadCount(), 4);
    for (const auto [count, grain] :
         {std::pair<std::size_t, std::size_t>{1000, 7}, {64, 64}, {65, 64}, {3, 1}, {0, 5}}) {
        const std::vector<float> alone = Batch(none, count, grain);
        for (int repeat = 0; repeat < 20; ++repeat) {
            const std::vector<float> shared = Batch(four, count, grain);
            ASSERT_EQ(shared.size(), alone.size());
            ASSERT_TRUE(count == 0 || std::memcmp(alone.data(), shared.data(), count * sizeof(float)) == 0)
                << count << " by " << grain;
        }
    }
}

TEST(Workers, EachIndexRunsOnceInRangesOfTheGrain) {
    Workers workers(3);
    constexpr std::size_t Count = 10'003;
    std::vector<std::atomic<int>> runs(Count);
    std::atomic<int> badRanges = 0;
    for (int repeat = 0; repeat < 50; ++repeat) {
        workers.Run(Count, 10, [&](std::size_t begin, std::size_t end) {
            if (begin % 10 != 0 || (end - begin != 10 && end != Count)) {
                ++badRanges;
            }
            for (std::size_t i = begin; i < end; ++i) {
                ++runs[i];
            }
        });
    }
    EXPECT_EQ(badRanges, 0);
    for (const auto& count : runs) {
        ASSERT_EQ(count, 50);
    }
}

TEST(Workers, AThreadAsleepIsWokenForABatchThatLasts) {
    Workers workers(2);
    // A batch without end, but for the first range that another thread takes: it stops there. So a pool that never
    // woke its threads would never return.
    for (int repeat = 0; repeat < 20; ++repeat) {
        const std::thread::id caller = std::this_thread::get_id();
        std::atomic<bool> helped = false;
        EXPECT_THROW(workers.Run(std::size_t{1} << 40, 1,
                                 [&](std::size_t, std::size_t) {
                                     if (helped || std::this_thread::get_id() != caller) {
                                         helped = true;
                                         throw OperationCanceledException("helped");
                                     }
                                     std::this_thread::yield();
                                 }),
                     OperationCanceledException);
    }
}

/// Waits until as many of the pool's threads sleep as `sleeping` tells; false if they do not within seconds.
bool WaitForSleeping(const Workers& workers, const std::function<bool(int)>& sleeping) {
    for (int wait = 0; wait < 50'000; ++wait) {
        if (sleeping(workers.SleepingThreadCount())) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    return false;
}

TEST(Workers, ThreadsWokenAheadOfAShortBatchTakePartInIt) {
    Workers workers(2);
    const int threads = workers.ThreadCount();
    // Sixteen short ranges: whether any of them ran on a thread of the pool.
    const auto helped = [&workers] {
        const std::thread::id caller = std::this_thread::get_id();
        std::atomic<bool> elsewhere = false;
        workers.Run(16, 1, [&](std::size_t, std::size_t) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(2);
            while (std::chrono::steady_clock::now() < until) {
            }
            if (std::this_thread::get_id() != caller) {
                elsewhere = true;
            }
        });
        return elsewhere.load();
    };
    helped();
    // Asleep, the threads are not woken for a batch as short as the last (unless the machine held that one up).
    int alone = 0;
    for (int batch = 0; batch < 3; ++batch) {
        ASSERT_TRUE(WaitForSleeping(workers, [&](int count) { return count == threads; }));
        alone += helped() ? 0 : 1;
    }
    EXPECT_GT(alone, 0);

    // Woken ahead, they are up for it for a while. (Whether one is seen up and takes a range in that while is up to
    // the machine's load.)
    bool anyHelped = false;
    for (int batch = 0; batch < 200 && !anyHelped; ++batch) {
        ASSERT_TRUE(WaitForSleeping(workers, [&](int count) { return count == threads; }));
        workers.WakeAhead();
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(5);
        while (workers.SleepingThreadCount() == threads && std::chrono::steady_clock::now() < until) {
        }
        anyHelped = helped();
    }
    EXPECT_TRUE(anyHelped);
    // They sleep again.
    EXPECT_TRUE(WaitForSleeping(workers, [&](int count) { return count == threads; }));
}

TEST(Workers, ACountWithinTheGrainRunsOnTheCaller) {
    Workers workers(4);
    for (const std::size_t count : {0, 1, 16}) {
        std::vector<std::thread::id> ran;
        workers.Run(count, 16, [&](std::size_t begin, std::size_t end) {
            EXPECT_EQ(begin, 0U);
            EXPECT_EQ(end, count);
            ran.push_back(std::this_thread::get_id());
        });
        EXPECT_EQ(ran, std::vector(count == 0 ? 0 : 1, std::this_thread::get_id()));
    }
}

TEST(Workers, TheLowestRangeThatThrewIsRethrownOnTheCaller) {
    Workers none(0);
    Workers four(4);
    for (Workers* workers : {&none, &four}) {
        for (int repeat = 0; repeat < 50; ++repeat) {
            std::atomic<int> ran = 0;
            try {
                workers->ForEach(400, 4, [&ran](std::size_t index) {
                    // Slow enough that the threads are woken to help.
                    std::this_thread::yield();
                    ++ran;
                    if (index == 397 || index == 123 || index == 124 || index == 250) {
                        throw ArgumentOutOfRangeException("index " + std::to_string(index));
                    }
                });
                ADD_FAILURE() << "nothing was thrown";
            } catch (const ArgumentOutOfRangeException& error) {
                ASSERT_STREQ(error.what(), "index 123");
            }
            EXPECT_GE(ran, 124);
        }
        // The pool goes on as before.
        std::atomic<int> sum = 0;
        workers->ForEach(100, 3, [&sum](std::size_t index) { sum += static_cast<int>(index); });
        EXPECT_EQ(sum, 4950);
    }
}

TEST(Workers, BatchesStartedInsideABatchOrBesideAnotherRunOnTheirCaller) {
    Workers workers(2);
    std::vector<std::atomic<int>> runs(40 * 40);
    workers.ForEach(40, 1, [&](std::size_t outer) {
        workers.ForEach(40, 1, [&](std::size_t inner) { ++runs[outer * 40 + inner]; });
    });
    for (const auto& count : runs) {
        ASSERT_EQ(count, 1);
    }

    // Two threads share one pool; whichever finds it busy runs alone.
    std::atomic<long> total = 0;
    {
        const auto batches = [&] {
            for (int repeat = 0; repeat < 200; ++repeat) {
                workers.ForEach(64, 4, [&total](std::size_t index) { total += static_cast<long>(index); });
            }
        };
        std::jthread other(batches);
        batches();
    }
    EXPECT_EQ(total, 2L * 200 * (63 * 64 / 2));
}

TEST(Workers, TheDefaultLeavesTheCallerAThreadAndTakesAtMostFour) {
    const int count = Workers::DefaultThreadCount();
    EXPECT_GE(count, 0);
    EXPECT_LE(count, 4);
    EXPECT_LE(count, std::max(0, static_cast<int>(std::thread::hardware_concurrency()) - 1));
    EXPECT_EQ(Workers().ThreadCount(), count);
}

} // namespace
} // namespace Qel
