/*
 * Runs the server and client pipelines with tiny systems that append letters to one shared trace,
 * so a single string shows what ran and in which order. Other systems throw, break the frame or
 * listen for events, which shows how a pipeline carries on after each. Expected errors are taken
 * from the log guard by their text. The last two tests leave the trace aside and check time: the
 * client's clock across pause and destroy, and the ticks an entity gets from one frame.
 */
#include "ecs_world/client_context.h"
#include "ecs_world/server_context.h"
#include "platform/services/metrics.h"
#include "shared/entities/core_components.h"
#include "shared/entities/event_processing.h"
#include "shared/foundation/lumo_exception.h"
#include "shared/netcode/cheat_messages.h"
#include "shared/netcode/network_components.h"
#include "shared/netcode/rpc.h"
#include "shared/rules/game_components.h"
#include "shared/services/time_systems.h"
#include "shared/simulation/client_execution_pipeline.h"
#include "shared/simulation/game.h"
#include "shared/simulation/server_execution_pipeline.h"
#include "support/log_guard.h"

namespace Qel::Lumo::Shared {
namespace {

using Step = std::function<void()>;

// Turns any function into an execute system. Its type name appears in the logged errors and in the
// module's trace, so renaming it breaks those expectations.
struct StepSystem final : IExecuteSystem {
    explicit StepSystem(Step work) : step(std::move(work)) {}
    void Execute() override { step(); }
    Step step;
};

struct SweepSystem final : ICleanupSystem {
    explicit SweepSystem(Step work) : step(std::move(work)) {}
    void Cleanup() override { step(); }
    Step step;
};

// Sets the break anew at each run from its flag, so opening the gate between two frames lets the
// later systems run again.
struct GateSystem final : IBreakSystem {
    void Execute() override { SetBreak(closed); }
    bool closed = true;
};

// Ignores the event's content and just runs its step, which is enough to show when and how often
// the event arrives.
template <class Event>
struct Listener final : EventSystem<Event> {
    Listener(Contexts& contexts, Step work) : EventSystem<Event>(contexts), step(std::move(work)) {}
    void OnEvent(const Event&) override { step(); }
    Step step;
};

class Pipelines : public testing::Test {
protected:
    // The id given here is the one the server pipeline's errors must quote as game_id.
    Pipelines() { contexts.server().SetGame({.id = GameId("g1")}); }

    // The returned function holds the fixture's pointer, so it must not outlive the fixture; the
    // pipelines are locals of the test bodies and go first.
    Step Note(char letter) {
        return [this, letter] { trace += letter; };
    }

    Testing::LogGuard log;
    Contexts contexts;
    std::string trace;
    const Step fail = [] { throw LumoException("broken"); };
};

TEST_F(Pipelines, AServerSystemThatThrowsIsLoggedAndCountedAndTheRestRun) {
    const auto errors =
        MetricsRegistry::Default().Counter("lumo_game_exec_errors_total", "Game systems execution errors");
    // The default registry is shared by the whole process, so other tests may have raised the
    // counter already; just the difference is compared.
    const double before = errors.Value();
    ServerExecutionPipeline pipeline(contexts);
    pipeline.Add<StepSystem>(Note('a'));
    pipeline.Add<StepSystem>(fail);
    pipeline.Add<StepSystem>(Note('c'));

    pipeline.Execute();
    pipeline.Execute();
    pipeline.TearDown();
    // A run after TearDown adds nothing: the first two runs give "ac" and one error each, and the
    // trace stays "acac".
    pipeline.Execute();

    EXPECT_EQ(trace, "acac");
    EXPECT_EQ(errors.Value() - before, 2);
    EXPECT_EQ(log.TakeErrors("An error occured on Execute game system: 'StepSystem' (game_id=g1)"), 2);
}

TEST_F(Pipelines, AnErrorIsLoggedAndCountedWhenTheRoomHasLostItsGameToo) {
    const auto errors =
        MetricsRegistry::Default().Counter("lumo_game_exec_errors_total", "Game systems execution errors");
    const double before = errors.Value();
    ServerExecutionPipeline pipeline(contexts);
    pipeline.Add<StepSystem>([this] {
        // Removing the game before throwing leaves the error handler without an id to read, so it
        // has to log "none" instead of failing itself.
        contexts.server().RemoveGame();
        fail();
    });
    pipeline.Add<StepSystem>(Note('b'));

    EXPECT_NO_THROW(pipeline.Execute());

    EXPECT_EQ(trace, "b");
    EXPECT_EQ(errors.Value() - before, 1);
    EXPECT_EQ(log.TakeErrors("An error occured on Execute game system: 'StepSystem' (game_id=none)"), 1);
}

TEST_F(Pipelines, ABreakSkipsTheLaterSystemsButNotTheCleanUp) {
    ServerExecutionPipeline pipeline(contexts);
    // Added first on purpose: the clean-up still comes after the execute systems, so the order of
    // adding doesn't decide it.
    pipeline.Add<SweepSystem>(Note('.'));
    pipeline.Add<StepSystem>(Note('a'));
    // Add returns a reference to the stored system, through which the gate is opened between the
    // runs.
    auto& gate = pipeline.Add<GateSystem>();
    pipeline.Add<StepSystem>(Note('b'));

    pipeline.Execute();
    gate.closed = false;
    pipeline.Execute();

    // The closed gate gives "a." and the open one "ab.", so the sweep runs in both frames.
    EXPECT_EQ(trace, "a.ab.");
}

TEST_F(Pipelines, EventsArriveOnceBeforeTheNextSystemAndOnlyCallsOutliveTheFrame) {
    ClientExecutionPipeline pipeline("g1", contexts);
    // Both listeners stand before the system that raises their events, so they can be reached in
    // this frame only if events are delivered between systems.
    pipeline.Add<Listener<ExitGameStateComponent>>(contexts, Note('x'));
    pipeline.Add<Listener<EnterGameStateComponent>>(contexts, [this] {
        trace += 'e';
        // An event raised inside a listener is delivered in the same round: 'e' is followed by 'x'
        // before the next system writes 'b'.
        CreateEvent<ExitGameStateComponent>(contexts);
    });
    pipeline.Add<StepSystem>([this] {
        CreateEvent<EnterGameStateComponent>(contexts);
        Rpc::ScheduleRpcCall(contexts, CheatKillSelf{});
        // Throws after the event and the call are created, which shows that neither is lost with
        // the failing system.
        fail();
    });
    pipeline.Add<StepSystem>(Note('b'));
    pipeline.Add<CleanupEventsSystem>(contexts);

    pipeline.Execute();

    EXPECT_EQ(trace, "exb");
    // The clean-up removed both state events; the one left is the scheduled call, which has to
    // wait to be sent.
    EXPECT_EQ(contexts.events().Count(), 1);
    EXPECT_EQ(log.TakeErrors("'StepSystem' (game_id=g1)"), 1);
}

TEST_F(Pipelines, AModuleSeesEveryRunAndWhetherItSucceeded) {
    // Serves as its own step: Start returns the tracer itself, so the matching Finish lands in the
    // same text.
    struct Tracer final : IExecutionPipelineModule, IExecutionPipelineModuleStep {
        void StartFrame() override { text += '['; }
        void FinishFrame() override { text += ']'; }
        IExecutionPipelineModuleStep& Start(Symbol name, ISystem&) override {
            text += name.Value();
            return *this;
        }
        void Finish(bool success) override { text += success ? '+' : '-'; }
        std::string text;
    };
    const auto tracer = std::make_shared<Tracer>();
    ClientExecutionPipeline pipeline("g1", contexts, {tracer});
    pipeline.Add<SweepSystem>(Note('.'));
    pipeline.Add<StepSystem>(fail);

    pipeline.Execute();

    // The failed step ends in '-' and the frame still goes on. The clean-up run is reported under
    // its own name with a suffix, and both lie inside the frame's brackets.
    EXPECT_EQ(tracer->text, "[StepSystem-SweepSystem_cleanup+]");
    EXPECT_EQ(log.TakeErrors("broken"), 1);
}

TEST_F(Pipelines, TheClientsClockStandsStillWhileTheGameIsPausedOrDestroyed) {
    struct Statistics final : IStatisticsService {
        void AddIdle(float seconds) override { idle += seconds; }
        void AddActive(float) override {}
        void AddConnected(TimeSpan) override {}
        void AddDisconnected() override {}
        void SetGameFrame(std::uint32_t) override {}
        float idle = 0;
    } statistics;
    TimeService time;
    const RukActorId me(3);
    // Captures the clock and the actor id by reference; both are declared before the game that
    // keeps this function, so they outlive it.
    const auto createPipeline = [&](Contexts& world) {
        auto pipeline = std::make_unique<ClientExecutionPipeline>("g1", world);
        pipeline->Add<TimeSystem<ClientEntity>>(world.client(), time, me);
        return pipeline;
    };
    Game game("g1", Model::GameMode::BeaconRush, "Suburb", me, createPipeline, time, statistics, contexts);

    game.Init();
    game.Execute(0.25F);
    game.Pause();
    // A paused frame must add neither to the clock nor to the idle time, or the sums below would
    // come to 1.75.
    game.Execute(1);
    game.Play();
    game.Execute(0.5F);
    game.Destroy();
    game.Execute(1);

    // 0.25 and 0.5 from the two frames played. These fractions are exact in binary, so comparing
    // floats for equality is fine here.
    EXPECT_EQ(contexts.client().systemTime().Total, 0.75F);
    EXPECT_EQ(statistics.idle, 0.75F);
    // The actor's time counts frames, not seconds: two of the four calls ran while the game was
    // playing.
    EXPECT_EQ(contexts.client().FindActor(me)->time().value, 2U);
}

TEST_F(Pipelines, TimersTickOncePerPeriodButOnlyOnceAfterAStall) {
    // 0.625 s at a period of 0.25 gives two ticks and keeps 0.125 for later. 2.25 s still pays all
    // nine, but 2.5 s counts as a stall: one tick instead of ten, and the rest is dropped. A
    // period of zero gives no tick at all.
    const struct {
        float period, frame;
        int ticks;
        float left;
    } cases[] = {
        {0.5F, 0.25F, 0, 0.25F}, {0.25F, 0.625F, 2, 0.125F}, {0.25F, 2.25F, 9, 0}, {0.25F, 2.5F, 1, 0}, {0, 1, 0, 0}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.frame);
        TimeService time;
        time.Advance(each.frame);
        ServerEntity& entity = contexts.server().CreateEntity();
        TickTimeCompanion::StartTick(entity, each.period);

        ServerTickTimeSystem(contexts, time).Execute();
        // An entity without a tick has no ticks component, so the count may be read only after
        // asking for it.
        EXPECT_EQ(entity.hasTicks() ? entity.ticks().count : 0, each.ticks);
        EXPECT_EQ(entity.tickTime().time, each.left);

        // Ticks last for one frame; without this sweep the next frame would handle them again.
        ServerCleanupTicksSystem(contexts).Execute();
        EXPECT_FALSE(entity.hasTicks());
        // The cases share one set of contexts, so each removes its entity before the next case's
        // systems run.
        entity.Destroy();
    }
}

} // namespace
} // namespace Qel::Lumo::Shared
