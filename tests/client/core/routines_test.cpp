/*
 * Exercises routines that run frame by frame, the aggregators that own them, and the waits, clocks
 * and state machines built on them. Most tests append short marks to the string "heard" and
 * compare the whole of it, so that both the order and the number of calls are checked. Tick from
 * the runtime moves everything one frame on, and a routine's body first runs in a tick, not when
 * it is registered. Several tests end an owner from within its own work, where the order of
 * teardown matters.
 */
#include <gtest/gtest.h>

#include "client/core/mini_fsm/fsm.h"
#include "client/core/routines/animation_skip.h"
#include "client/core/routines/time_provider_manual.h"
#include "client/core/routines/wait_for_game_event.h"
#include "client/support/runtime.h"
#include "support/log_guard.h"
#include "support/throws.h"

namespace Qel::Lumo::Client {
namespace {

using Testing::ThrownMessage;

// The helpers are public because a state machine's state, Gate, calls them through its context
// from outside the fixture.
class Routines : public testing::Test, public Testing::Runtime {
public:
    // The text is copied into the action, but the fixture is captured by pointer, so the action
    // must not outlive it.
    auto Note(std::string text) {
        return [this, text] { heard += text; };
    }

    // The parameters of these coroutines are taken by value: the body starts later than the call,
    // when references to temporaries would already dangle.
    Routine Sleep(double seconds, Action<> then) {
        co_yield RoutineSystemWaitForSeconds(seconds);
        then();
    }

    // The step runs before the yield, so 3 frames mean three steps and an end in the fourth tick.
    // With 0 frames it ends without yielding. The default of 1000 is longer than the tests tick.
    Routine EachFrame(Action<> step, int frames = 1000) {
        for (int frame = 0; frame < frames; ++frame) {
            step();
            co_yield NextFrame;
        }
    }

    Routine Then(Routine first, Action<> then) {
        co_yield std::move(first);
        then();
    }

    // The instruction is passed by pointer and stays the caller's, so it must outlive the routine.
    Routine Await(IYieldInstruction* instruction) { co_yield *instruction; }

    // Gives 0 for a routine that is already done, and 100 for one that does not finish, so that a
    // stuck routine fails the test instead of hanging it.
    int FramesUntilDone(const RoutineHandle& routine) {
        int frames = 0;
        for (; !routine->IsCompleted() && frames < 100; ++frames) {
            Tick();
        }
        return frames;
    }

    Testing::LogGuard log;
    std::string heard;
    std::unique_ptr<IProcessAggregator> owner = aggregators.Create();
};

TEST_F(Routines, ResumeInTheFrameInWhichTheirWaitEnds) {
    EXPECT_EQ(FramesUntilDone(owner->Register(Sleep(0.05, Note("")))), 3);
    // The first tick merely starts the wait, so even a sleep shorter than a frame takes 2.
    EXPECT_EQ(FramesUntilDone(owner->Register(Sleep(0.01, Note("")))), 2);
    EXPECT_EQ(FramesUntilDone(owner->Register(EachFrame(Note(""), 3))), 4);
    // Waiting for a nested routine adds no frame: the outer one goes on in the same tick in which
    // the sleep ends, 3 as above. A nested routine that ends at once still costs a second tick,
    // while a finished task costs none beyond the first.
    EXPECT_EQ(FramesUntilDone(owner->Register(Then(Sleep(0.05, Note("")), Note("")))), 3);
    EXPECT_EQ(FramesUntilDone(owner->Register(Then(EachFrame(Note(""), 0), Note("")))), 2);
    EXPECT_EQ(FramesUntilDone(owner->Register(WaitWithRoutine(Task<>::FromResult()))), 1);
}

TEST_F(Routines, StartLazilyAndInListOrder) {
    const auto last = routines.StartRoutine(EachFrame([&] { owner->Register(EachFrame(Note("c"), 1)); }, 1));
    // Started later but placed ahead of "last", so "a" comes first. The routine that "last"
    // registers during the tick still runs within that tick, hence "ac" after one.
    routines.StartRoutineBefore(EachFrame(Note("a"), 1), *last);
    EXPECT_EQ(heard, "");
    Tick();
    EXPECT_EQ(heard, "ac");
}

TEST_F(Routines, PauseFreezesTheWait) {
    const auto routine = routines.StartRoutine(Sleep(0.05, Note("")));
    Tick();
    routine->Pause();
    Tick(10);
    routine->Resume();
    // One tick before the pause and two after it make the same 3 as without a pause; the 10 ticks
    // between don't count.
    EXPECT_EQ(FramesUntilDone(routine), 2);
    EXPECT_EQ(ThrownMessage([&] { routine->Pause(); }), "Can't change routine state from Completed to Paused");
}

TEST_F(Routines, OneThatThrowsStopsAlone) {
    const Action<> fail = [] { throw Exception("broken"); };
    // The error of the inner routine ends the outer one too, so "never" is not heard. It goes to
    // the handler given here, and the log receives just the error of the unguarded routine.
    routines.StartRoutine(Then(EachFrame(fail), Note("never")), [&](Sender, auto error) { heard += MessageOf(error); });
    const auto unguarded = owner->Register(Sleep(0, fail));
    owner->Register(EachFrame(Note(".")));
    Tick(3);
    // Three ticks give two dots: the routine behind loses the frame in which the unguarded one
    // throws, and goes on in the next.
    EXPECT_EQ(heard, "broken..");
    EXPECT_TRUE(unguarded->IsCompleted());
    EXPECT_EQ(log.TakeErrors("broken"), 1);
}

TEST_F(Routines, ARepeatingStepRunsAsAFrameLoopWould) {
    for (const bool asLoop : {true, false}) {
        heard.clear();
        // Each routine made from this gets its own copy of the counter, so both count from 1 in
        // both rounds.
        const auto step = [this, calls = 0]() mutable {
            heard += ToText(++calls);
            if (calls == 3) {
                throw Exception("broken");
            }
        };
        const auto made = [&] { return asLoop ? EachFrame(step) : Routine::Repeating(step); };
        const auto alone = owner->Register(made());
        const auto nested = owner->Register(Then(made(), Note("never")));
        EXPECT_EQ(heard, "");
        // A fourth tick is needed for three steps: when the first routine throws in its third, the
        // nested one is held up by a frame.
        Tick(4);
        EXPECT_EQ(heard, "112233") << asLoop;
        EXPECT_TRUE(alone->IsCompleted());
        EXPECT_TRUE(nested->IsCompleted());
        EXPECT_EQ(log.TakeErrors("broken"), 2);
    }
    const auto captured = std::make_shared<int>();
    const auto kept = owner->Register(Routine::Repeating([captured] {}));
    Tick();
    owner->UnInit();
    Tick();
    // A stopped routine must let go of its step and what that captured, even while a handle to the
    // routine is still held.
    EXPECT_EQ(captured.use_count(), 1);
    // An empty action gives an empty routine, which tests false.
    EXPECT_FALSE(Routine::Repeating({}));
}

TEST_F(Routines, MayStopOrDestroyTheirOwnAggregator) {
    for (const auto start : {&IProcessAggregator::Register, &IProcessAggregator::RegisterAnimation}) {
        // Both ways of ending, stopping the aggregator and destroying it, are tried with plain and
        // animation routines. The owner is made anew in each round, as the last one may be gone.
        for (const Action<>& end : {Action<>([&] { owner->UnInit(); }), Action<>([&] { owner.reset(); })}) {
            owner = aggregators.Create();
            const auto frameIsAlive = std::make_shared<int>();
            const auto kept = (*owner.*start)(EachFrame([&, frameIsAlive] {
                end();
                // Read after end(), from inside the routine that has just been stopped. If its
                // frame were freed at once, this captured pointer would no longer be there.
                heard = ToText(*frameIsAlive);
            }));
            (*owner.*start)(EachFrame(Note("sibling")));
            owner->FinishAnimationRoutinesImmediate();
            Tick(2);
            EXPECT_EQ(heard, "0");
            // Once the calls have unwound, the frame is freed, although "kept" still refers to the
            // routine.
            EXPECT_EQ(frameIsAlive.use_count(), 1);
        }
    }
}

TEST_F(Routines, AggregatorStopsEachOnceAndStillAnimatesAfterwards) {
    const auto plain = owner->Register(EachFrame(Note("x")));
    plain->OnComplete().Add([&](auto&) { heard += "p"; });
    owner->RegisterAnimation(EachFrame(Note("x")))->OnComplete().Add([&](auto&) { heard += "a"; });
    // Completes the plain routine and then the animation, "pa", without running either step. The
    // plain one can't be removed again afterwards, but the aggregator still takes new routines.
    owner->UnInit();
    EXPECT_FALSE(owner->UnregisterIEnumerateProcessor(plain));
    const auto later = owner->RegisterAnimation(EachFrame(Note(".")));
    Tick();
    EXPECT_TRUE(owner->UnregisterIEnumerateProcessor(later));
    Tick();
    EXPECT_EQ(heard, "pa.");
}

// Passes no ticks on. It just counts who is subscribed, and can be destroyed while others still
// refer to it.
struct CountingTicks final : ITimeProvider, Trackable {
    float DeltaTime() const override { return 0; }
    float Time() const override { return 0; }
    void Subscribe(const TickHandler&) override { ++subscribers; }
    void UnSubscribe(const TickHandler&) override { --subscribers; }

    int subscribers = 0;
};

TEST_F(Routines, AggregatorTicksAnimationsOnlyOnceItHasSomeAndLeavesTheTimeProviderWhenDestroyed) {
    auto ticks = std::make_unique<CountingTicks>();
    RoutineManager manager(ticks.get());
    ProcessAggregator survivor(errors, manager);
    survivor.Register(EachFrame(Note("")));
    EXPECT_EQ(ticks->subscribers, 1);
    survivor.RegisterAnimation(EachFrame(Note("")));
    // This temporary aggregator dies at the end of the statement and must take its subscription
    // with it, so the count stays at the 2 of the manager and the survivor.
    ProcessAggregator(errors, manager).RegisterAnimation(EachFrame(Note("")));
    EXPECT_EQ(ticks->subscribers, 2);
    // The provider goes before the aggregator and the manager, whose destructors must then cope
    // without it.
    ticks.reset();
}

TEST_F(Routines, AnimationsFinishWithinAFrameUnlessTheyWaitForAnEvent) {
    GameEvent<> never;
    WaitForGameEvent wait(never);
    const auto timed = owner->RegisterAnimation(Sleep(5, Note("")));
    // The event is not raised, so skipping time can't finish this one. The attempt is cut off
    // after a limit and logged, and the routine stays alive.
    const auto stuck = owner->RegisterAnimation(Await(&wait));
    owner->FinishAnimationRoutinesImmediate();
    Tick(2);
    EXPECT_TRUE(timed->IsCompleted());
    EXPECT_FALSE(stuck->IsCompleted());
    EXPECT_EQ(log.TakeErrors("Infinite loop prevention saved you"), 1);

    AnimationSkipController::SkipAnimations();
    EXPECT_EQ(AnimationTime::DeltaTime(FrameSeconds), 10000);
    // The skip switch is static and would otherwise carry over into later tests.
    AnimationSkipController::Reset();
}

TEST_F(Routines, WaitForEvents) {
    GameEvent<> first;
    GameEvent<> second;
    WaitForGameEvents<> both{first, second};
    WaitForGameEventWithTimeout impatient(second, 0.03F, time);
    const auto routine = owner->Register(Await(&both));
    // Dispatched before any tick, so the wait listens from its construction on. The repeat does
    // not stand in for the second event.
    first.Dispatch(this);
    first.Dispatch(this);
    EXPECT_EQ(FramesUntilDone(owner->Register(Await(&impatient))), 3);
    EXPECT_FALSE(routine->IsCompleted());
    second.Dispatch(this);
    EXPECT_EQ(FramesUntilDone(routine), 1);
    // The second event was raised after the timeout had passed, and it does not change the
    // outcome.
    EXPECT_TRUE(impatient.FinishedByTimeout() && !impatient.Dispatched());
}

// "added" first runs in the tick after it was subscribed, and once per tick although it is
// subscribed anew each time: 3 ticks give "aa". "removed" is taken out before its turn comes. The
// throwing handler stays subscribed and fails 3 times.
TEST_F(Routines, TickHandlersMayChangeSubscriptions) {
    const TickHandler added = [&](float) { heard += "a"; };
    const TickHandler removed = [&](float) { heard += "r"; };
    time.Subscribe([&](float) {
        time.Subscribe(added);
        time.UnSubscribe(removed);
        throw Exception("each tick");
    });
    time.Subscribe(removed);
    Tick(3);
    EXPECT_EQ(heard, "aa");
    EXPECT_EQ(log.TakeErrors("each tick"), 3);
}

// Moves on to B from within its own entry, so its routine must not start. Of its two transition
// actions, the one for B runs and the one for all other targets does not.
class Gate final : public MiniFsm::FsmContextedBaseState<Routines> {
public:
    using FsmContextedBaseState::FsmContextedBaseState;

    std::vector<MiniFsm::FsmTransitionSettings> GetTransitionActions() override {
        return {MiniFsm::FsmTransitionSettings::GetInThisState("B", Context().Note("toB ")),
                MiniFsm::FsmTransitionSettings::GetButThisState("B", Context().Note("notB "))};
    }

private:
    void CustomEnter() override { ChangeState("B"); }
    Routine CustomExecute() override { return Context().EachFrame(Context().Note("never")); }
};

TEST_F(Routines, MachineSwitchesByConditionsEventsAndItsStates) {
    GameEvent<> back;
    const auto fsm = owner->GetFsm();
    fsm->RegisterState("A", {}, Note("A "), Note("/A "));
    fsm->RegisterState("Gate", std::make_unique<Gate>(*this));
    fsm->RegisterState("B", [this](auto&) { return EachFrame(Note("b ")); });
    // Both conditions hold from the start; the transition registered first is taken, and the other
    // names a state that is not registered.
    fsm->RegisterTransition("A", "Gate", [] { return true; });
    fsm->RegisterTransition("A", "Missing", [] { return true; });
    fsm->RegisterTransition("B", "A", back);
    EXPECT_THROW(fsm->LaunchState("A"), Exception);

    fsm->Launch("A");
    // The event is tied to the way from B to A, so it does nothing while the machine is in A.
    back.Dispatch(this);
    Tick(2);
    back.Dispatch(this);
    EXPECT_EQ(ThrownMessage([&] { fsm->Launch("B"); }), "FSM already started. State: B");
    owner->UnInit();
    Tick();
    // Launch enters A; the first tick leaves it, passes through Gate and runs B, which the second
    // tick runs again. The event brings A back, and stopping the owner leaves it, so the exit
    // action runs then too.
    EXPECT_EQ(heard, "A /A toB b b A /A ");
    EXPECT_EQ(fsm->CurrentStateName(), "");
}

TEST_F(Routines, StateMayDestroyTheOwnerOfItsMachine) {
    // Held weakly, so that the test itself does not keep the machine alive once its owner is
    // destroyed.
    std::weak_ptr<MiniFsm::Fsm> fsm = owner->GetFsm();
    fsm.lock()->RegisterState("A", [this](auto&) { return EachFrame([] { throw Exception("in state"); }); });
    fsm.lock()->RegisterState("B", {}, [&] { owner.reset(); }, Note("exit"));
    fsm.lock()->RegisterTransition("A", "B", [&] { return time.Time() > 0; });
    fsm.lock()->Launch("A");
    Tick(3);
    // The error ends the routine of state A but not the machine, which still checks its condition
    // and moves to B. B's entry destroys the owner, and the exit action is not run in that case.
    EXPECT_EQ(log.TakeErrors("in state"), 1);
    EXPECT_TRUE(fsm.expired());
    EXPECT_EQ(heard, "");
}

TEST(ManualClock, AHandlerThatThrowsIsLoggedAndTheOthersRunOn) {
    Testing::LogGuard log;
    TimeProviderManual clock;
    std::string heard;
    const TickHandler late = [&](float) { heard += "l"; };
    const TickHandler steady = [&](float) { heard += "s"; };
    const TickHandler failing = [&](float) {
        heard += "f";
        // "steady" stands behind this handler and loses its turn in the tick under way. "late" is
        // subscribed in both ticks but runs once in the second.
        clock.UnSubscribe(steady);
        clock.Subscribe(late);
        throw InvalidOperationException("worn gear");
    };
    clock.Subscribe(failing);
    clock.Subscribe(steady);

    clock.Update(0.5F);
    EXPECT_EQ(heard, "f") << "one taken out during a tick is skipped, and one added waits for the next";
    clock.Update(0.25F);
    EXPECT_EQ(heard, "ffl");
    EXPECT_EQ(log.TakeErrors("worn gear"), 2);
    // The time moves on by 0.5 and 0.25 although a handler threw in both ticks, and DeltaTime
    // holds the latest step.
    EXPECT_FLOAT_EQ(clock.Time(), 0.75F);
    EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.25F);
}

} // namespace
} // namespace Qel::Lumo::Client
