/*
 * Pins down the edge behaviour of small shared helpers: logging, the main thread queue, ids,
 * results, pools, collections and strings. Each test stands alone and drives its subject by hand.
 * Ticks are raised through a signal, time moves only when a manual clock is advanced, and log
 * output is caught by a guard that lives as long as the test's scope. Expected values are often
 * chosen so that a near miss, such as one second less or one slot more, gives a different result.
 */
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "base/signal.h"
#include "shared/foundation/collection_extensions.h"
#include "shared/foundation/collections.h"
#include "shared/foundation/hierarchy_id.h"
#include "shared/foundation/ids.h"
#include "shared/foundation/log.h"
#include "shared/foundation/main_thread_actions_queue.h"
#include "shared/foundation/maybe_extensions.h"
#include "shared/foundation/pools.h"
#include "shared/foundation/results.h"
#include "shared/foundation/string_extensions.h"
#include "support/log_guard.h"
#include "support/throws.h"

namespace Qel::Lumo::Shared {
namespace {

using Testing::ThrownMessage;

// Reports itself as enabled so that the logger hands exceptions over, and only counts them.
struct CountingReporter final : ICrashReporter {
    bool IsCollectionEnabled() const override { return true; }
    void RecordException(const std::exception_ptr&) override { ++recorded; }

    int recorded = 0;
};

TEST(Logger, FormatsOnlyWithArgumentsAndListsCausesFirst) {
    const Logger logger("Game");
    Testing::LogGuard log;
    const auto reporter = std::make_shared<CountingReporter>();
    LogSetup::SetCrashReporter(reporter);
    // Without arguments the text is not treated as a template, so its braces stay.
    logger.Info("raw {0}");
    logger.Warn("filled {0}", true);
    // The outer message has braces of its own, which must come through as plain text, and the
    // inner cause must be printed before it.
    logger.Error(std::make_exception_ptr(LumoException("{outer}", std::make_exception_ptr(IOException("inner")))),
                 "id={0}", GameId("7"));
    // The reporter is set for the whole process, so it is taken out again before later tests log
    // anything.
    LogSetup::SetCrashReporter(nullptr);

    EXPECT_TRUE(log.Contains("[Game] raw {0}"));
    EXPECT_TRUE(log.Contains("[Game] filled True"));
    EXPECT_EQ(log.TakeErrors("id=7\n---\n---Exception---: IOException\n---Message---: inner\n---StackTrace---: \n\n\n\n"
                             "---Exception---: LumoException\n---Message---: {outer}\n"),
              1);
    EXPECT_EQ(reporter->recorded, 1);
}

TEST(Logger, FollowsTheFactoryWhileAMadeLogStaysBound) {
    const Logger logger("Game");
    // Made before the guard is in place, this log keeps the factory of that moment, while the
    // logger picks up the guard's factory later.
    const auto early = LogManager::CreateLog("Early");
    EXPECT_FALSE(logger.IsInfoEnabled());
    const Testing::LogGuard log;
    // The refused null leaves the current factory in place, as the next check shows.
    EXPECT_EQ(ThrownMessage([] { LogSetup::SetFactory(nullptr); }), "Log factory should be specified.");
    EXPECT_TRUE(logger.IsInfoEnabled());
    EXPECT_FALSE(early->IsEnabled(LogLevel::Error));
}

// Hands the tick signal to the test, so a queue runs just when the test raises it; both times are
// fixed at zero.
struct OneListenerTicks final : ITimeProvider, Trackable {
    float DeltaTime() const override { return 0; }
    float Time() const override { return 0; }
    void Subscribe(const TickHandler& handler) override { signal.Add(handler); }
    void UnSubscribe(const TickHandler& handler) override { signal.Remove(handler); }

    Signal<float> signal;
};

TEST(MainThreadActionsQueue, RunsOneBatchATickAndSurvivesAFailure) {
    Testing::LogGuard log;
    OneListenerTicks ticks;
    MainThreadActionsQueue queue(ticks);
    std::string order;
    // The inner action is queued while a batch is running, so it waits for the next tick: "a"
    // after the first, "ab" after the second.
    queue.Enqueue([&] { queue.Enqueue([&] { order += 'b'; }); });
    // The failure log names the source line where the action was queued, so the throwing call must
    // stay on the line directly below this one.
    const int line = __LINE__ + 1;
    queue.Enqueue([] { throw LumoException("broken"); });
    queue.Enqueue([&] { order += 'a'; });

    ticks.signal.Raise(0);
    EXPECT_EQ(order, "a");
    EXPECT_EQ(log.TakeErrors(Format("foundation_test.cpp,source_line={0})", line)), 1);
    ticks.signal.Raise(0);
    // Still waiting when the queue is disposed, this action is dropped, and the last raise finds
    // no handler.
    queue.Enqueue([&] { order += 'c'; });
    queue.Dispose();
    ticks.signal.Raise(0);
    EXPECT_EQ(order, "ab");
    EXPECT_FALSE(ticks.signal.HasHandlers());
}

TEST(MainThreadActionsQueue, KeepsEachThreadsOrder) {
    constexpr int Count = 500;
    OneListenerTicks ticks;
    MainThreadActionsQueue queue(ticks);
    std::array<int, 3> next{};
    // Declared after the queue and the counters, the threads are joined before either is
    // destroyed.
    std::vector<std::jthread> threads;
    for (int& expected : next) {
        threads.emplace_back([&] {
            for (int i = 0; i < Count; ++i) {
                // Workers only queue; the actions run inside Raise on the test's thread, so the
                // counters need no lock. The symbol is made on the worker and compared here, which
                // checks that equal text gives equal symbols across threads.
                queue.Enqueue([&expected, i, symbol = Symbol::ValueOf(ToText(i))] {
                    EXPECT_EQ(expected++, i);
                    EXPECT_EQ(symbol, Symbol::ValueOf(ToText(i)));
                });
            }
        });
    }
    // Loops until all 1500 actions have run. A counter moves on even when its check fails, so a
    // wrong order ends in a failed test and not in an endless loop.
    while (next != std::array{Count, Count, Count}) {
        ticks.signal.Raise(0);
        std::this_thread::yield();
    }
}

TEST(HierarchyId, IgnoresCase) {
    EXPECT_EQ(FromJson<HierarchyId>("\"Gun_Mount\""), HierarchyId::ValueOf("gun_mount"));
    EXPECT_NE(HierarchyId::ValueOf("gun"), HierarchyId::ValueOf("gun_mount"));
}

TEST(Results, GuardTheirSidesAndWrap) {
    using Attempt = Try<int, int>;
    EXPECT_EQ(ThrownMessage<LumoException>([] { return Attempt::Fail(1).Value(); }),
              "Can't get value from failed attempt.");
    EXPECT_EQ(ThrownMessage<LumoException>([] { return Attempt::Success(1).Error(); }),
              "Can't get error from success attempt.");
    // The sum wraps round instead of being undefined, as signed overflow would be in plain C++.
    EXPECT_EQ(Sum::OfInt.Combine(INT32_MAX, 1), INT32_MIN);
    EXPECT_EQ(ThrownMessage([] { return ExtendedObjectsPool<int>(0); }),
              "capacity should be greater then zero but 0 was found.");
}

TEST(ObjectsPool, CleansUpOnlyWhenAllIsBackAndIdle) {
    ManualClock clock;
    const ScopedClock scope(clock);
    std::vector<int> dropped;
    ObjectsPool<std::unique_ptr<int>> pool(2, TimeSpan::FromSeconds(10),
                                           [&](auto& object) { dropped.push_back(*object); });
    // An empty pool gives nothing, yet each call counts as an item taken out, so three are now
    // owed.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(pool.Lease());
    }
    pool.Return(std::make_unique<int>(1));
    // One item is back and has idled far beyond ten seconds, but two are still out, so nothing is
    // cleaned.
    clock.Advance(TimeSpan::FromSeconds(60));
    EXPECT_FALSE(pool.CleanObsolete());

    pool.Return(std::make_unique<int>(2));
    clock.Advance(TimeSpan::FromSeconds(9));
    // The pool holds two, so the third is refused and stays with the caller instead of being moved
    // away. It still settles the last lease.
    auto refused = std::make_unique<int>(3);
    EXPECT_FALSE(pool.Return(std::move(refused)));
    EXPECT_NE(refused, nullptr);
    EXPECT_FALSE(pool.CleanObsolete());
    // Ten seconds have passed since the second item came back; the refused return at nine did not
    // restart the wait. Items are dropped last in, first out.
    clock.Advance(TimeSpan::FromSeconds(1));
    EXPECT_TRUE(pool.CleanObsolete());
    EXPECT_EQ(dropped, (std::vector{2, 1}));
}

TEST(ObjectsPool, MakesAndResetsItems) {
    Pools::ObjectsPool<std::string> pool([] { return "new"; }, [](std::string& item) { item = "reset"; });
    // Resetting happens to an item that has been returned, so the next Get sees "reset", and the
    // one after finds the pool empty and makes a new item.
    pool.Return(pool.Get());
    EXPECT_EQ(pool.Get(), "reset");
    EXPECT_EQ(pool.Get(), "new");
    // The value goes into the pool of a thread that then ends, so this thread's pool stays empty.
    std::jthread([] { CurrentThreadObjectsPool<int>::Get().Return(1); }).join();
    EXPECT_FALSE(CurrentThreadObjectsPool<int>::Get().Lease());
}

TEST(CollectionExtensions, HandleTheEnds) {
    std::vector list{10, 20, 30};
    EXPECT_EQ(GetByIndexOrLastOptional(list, 100), 30);
    EXPECT_THROW(GetByIndexOrLastOptional(list, -1), IndexOutOfRangeException);
    // On an empty list even a negative index gives nothing, while on a filled one it throws.
    EXPECT_FALSE(GetByIndexOrLastOptional(std::vector<int>(), -1));
    EXPECT_EQ(FirstOrNone(list, [](int value) { return value > 10; }), 20);
    EXPECT_TRUE(Is(FirstOrNone(list), 10));
    EXPECT_EQ(IndexOf(list, 40), -1);
    EXPECT_TRUE(IsEqualByValue(list, {30, 10, 20}));
    // Order is ignored but repeats are not: the sizes match, yet 10 comes twice and 30 is absent.
    EXPECT_FALSE(IsEqualByValue(list, {10, 10, 20}));

    // Index 4 lies past the end, so index 3 is filled with 0, giving 10, 20, 30, 0, 7. Adding each
    // index makes 10, 21, 32, 3, 11.
    ReplaceOrExtend(list, 4, 7);
    for (auto [value, index] : Enumerate(list)) {
        value += index;
    }
    // The second argument is walked first, so the set's 1 comes last.
    EXPECT_EQ(IterateOver(std::set{1}, list), (std::vector{10, 21, 32, 3, 11, 1}));
}

TEST(StringExtensions, NeverBreakACharacterOrFailOnATemplate) {
    EXPECT_EQ(TakeSymbols("Привет", 3), "При");
    // The emoji counts as two symbols; only one place is left after "a", so it is left out whole
    // rather than cut.
    EXPECT_EQ(TakeSymbols("a😀b", 2), "a");
    EXPECT_EQ(RemovePostfix(RemovePrefix("item_sword_small", "item_"), "_big"), "sword_small");
    // Only a bare {0} is filled, even between extra braces; a placeholder with a format, or one
    // without an argument, stays as it is.
    EXPECT_EQ(SafeFormat("{{0}} {0:N2} {1}", 7), "{7} {0:N2} {1}");
    // Placeholders are filled one after another, so the {1} brought in by the first argument is
    // itself replaced by the second.
    EXPECT_EQ(SafeFormat("{0}", "{1}", "z"), "z");
}

TEST(Collections, SlotsSurviveClearAndGrowth) {
    CollectionOfStructs<int> slots;
    for (int i = 1; i <= 5; ++i) {
        slots.AddEntry(i);
    }
    // Clear keeps the storage: the first slot handed out again still holds its old 1. Five entries
    // grew the storage to eight slots, so index 7 can be read and 8 throws.
    slots.Clear();
    EXPECT_EQ(slots.Add(), 1);
    EXPECT_EQ(slots.Get(7), 0);
    EXPECT_THROW(slots.Get(8), IndexOutOfRangeException);

    std::vector<int> scratch;
    // The wrapper is a temporary that empties the list when it is destroyed, at the end of this
    // statement.
    AutoResetCollection(scratch).Add(1);
    EXPECT_TRUE(scratch.empty());
}

TEST(Collections, EntriesExpireOldestFirst) {
    ManualClock clock;
    const ScopedClock scope(clock);
    AutoCleanupDictionary<int, int> entries(TimeSpan::FromSeconds(10));
    // The larger key goes in first, so that order of age and order of key differ.
    entries.Add(2, 20);
    clock.Advance(TimeSpan::FromSeconds(5));
    entries.Add(1, 10);
    // The refused duplicate does not renew the entry, which still expires ten seconds after it was
    // first added.
    EXPECT_THROW(entries.Add(2, 0), ArgumentException);
    clock.Advance(TimeSpan::FromSeconds(5));
    entries.Service();
    EXPECT_FALSE(entries.TryGetValue(2));
    EXPECT_EQ(entries.TryGetValue(1), 10);
}

TEST(Collections, LaterStoredPairWins) {
    auto table = FromJson<SerializableDictionary<std::string, int>>(R"([{"key":"a","value":1},{"key":"a","value":3}])");
    // A pair set in code can be read from the table but is not written out, so it is missing after
    // a round trip.
    table["b"] = 2;
    EXPECT_EQ(table.at("a"), 3);
    EXPECT_FALSE((FromJson<SerializableDictionary<std::string, int>>(ToJson(table)).contains("b")));
}

} // namespace
} // namespace Qel::Lumo::Shared
