/*
 * Follows a coroutine that awaits a task, notes the thread it resumed on and doubles the value.
 * The tests complete, fail or abandon the source behind that task and look at where and how the
 * coroutine ends.
 */
#include <thread>

#include <gtest/gtest.h>

#include "base/task.h"

namespace Qel {
namespace {

Task<int> Doubled(Task<int> input, std::shared_ptr<std::thread::id> resumedOn) {
    const int value = co_await input;
    *resumedOn = std::this_thread::get_id();
    co_return value * 2;
}

TEST(Task, ResumesOnTheThreadOfItsContext) {
    TaskContext context;
    TaskSource<int> source;
    const auto resumedOn = std::make_shared<std::thread::id>();
    // Two coroutines in a chain turn 5 into 10 and then 20, so both have to be resumed before the
    // outer task is done.
    const auto task = Doubled(Doubled(source.GetTask(), resumedOn), resumedOn);

    std::jthread([source] { source.TrySetResult(5); }).join();
    // The source is complete since the worker was joined, but the coroutines wait for RunPending
    // on the thread of the context.
    EXPECT_FALSE(task.IsCompleted());
    context.RunPending();

    EXPECT_EQ(task.Result(), 20);
    EXPECT_EQ(*resumedOn, std::this_thread::get_id());
    // The first result stays; a later one is turned down and not thrown.
    EXPECT_FALSE(source.TrySetResult(6));
}

TEST(Task, CanBeBlockedOnWhileAWorkerRacesToCompleteIt) {
    // Repeated so that the result comes sometimes before and sometimes after the wait begins.
    for (int i = 0; i < 300; ++i) {
        TaskSource<int> source;
        const std::jthread worker([source, i] { source.TrySetResult(i); });
        EXPECT_EQ(Doubled(source.GetTask(), std::make_shared<std::thread::id>()).Result(), 2 * i);
    }
}

TEST(Task, ErrorsKeepTheirKindThroughAwaits) {
    const auto failed = Task<int>::FromException(std::make_exception_ptr(TimeoutException("late")));
    // The null pointer is never followed, because the await throws before the line that writes
    // through it.
    const auto task = Doubled(failed, nullptr);
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), TimeoutException);
}

TEST(Task, AnAbandonedSourceCancelsAndFreesItsAwaiters) {
    const auto heldByFrame = std::make_shared<std::thread::id>();
    auto source = std::make_optional<TaskSource<int>>();
    const auto task = Doubled(source->GetTask(), heldByFrame);

    source.reset();

    EXPECT_TRUE(task.IsCanceled());
    // The coroutine's frame held the second reference, so a count of one shows that the frame is
    // gone although the task is still held.
    EXPECT_EQ(heldByFrame.use_count(), 1);
}

} // namespace
} // namespace Qel
