/*
 * Runs the handlers that entities carry as process components, with one system instance per pass.
 * The constructor picks the group of entities for its pass, and Execute picks the component, delay
 * and handler method that belong to the same pass. RunPass then waits out a delay, calls the
 * handler and destroys the entity once its process ends.
 */
#include "shared/abilities/processes.h"

#include "base/clock.h"
#include "base/scope_exit.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/players/destroy_companion.h"
#include "shared/simulation/performance_service.h"
#include "shared/simulation/time_service.h"

namespace Qel::Lumo::Shared {
namespace {

// The pass's numeric value is the index, so the order of the array has to follow the order of the
// enum. A value past the last element makes at() throw.
template <class E>
Matcher<E> ProcessesOf(ProcessPass pass) {
    const std::array matchers{E::Matchers::ProcessBefore, E::Matchers::Process, E::Matchers::ProcessAfter};
    return matchers.at(static_cast<std::size_t>(pass));
}

/// Counts the delay down. What is left of the frame when it runs out is not carried over.
template <class Delay>
bool HasProcessDelay(Entity& process, float deltaTime) {
    Delay* delay = process.Find<Delay>();
    if (delay == nullptr) {
        return false;
    }
    // With 0.05 seconds left and frames of 0.03, the first frame leaves 0.02 and skips the
    // handler. The second reaches -0.01, removes the delay and lets the handler run in that same
    // frame.
    delay->seconds -= deltaTime;
    if (delay->seconds > 0) {
        return true;
    }
    process.RemoveComponent(process.IndexOf(ComponentType::Of<Delay>()));
    return false;
}

} // namespace

template <class E>
ProcessExecuteSystem<E>::ProcessExecuteSystem(Contexts& contexts, const ITimeService& time, ProcessPass pass,
                                              IPerformanceService* deepProfile)
    : _contexts(contexts), _processes(contexts.Of<E>().GetGroup(ProcessesOf<E>(pass))), _time(time), _pass(pass),
      _deepProfile(deepProfile) {}

template <class E>
void ProcessExecuteSystem<E>::Execute() {
    switch (_pass) {
    case ProcessPass::Before:
        return RunPass<ProcessBeforeComponent, ProcessBeforeDelayComponent>(&IProcessBeforeHandler::BeforeHandle);
    case ProcessPass::Main:
        return RunPass<ProcessComponent, ProcessDelayComponent>(&IProcessHandler::Handle);
    case ProcessPass::After:
        return RunPass<ProcessAfterComponent, ProcessAfterDelayComponent>(&IProcessAfterHandler::AfterHandle);
    }
}

template <class E>
template <class Process, class Delay>
void ProcessExecuteSystem<E>::RunPass(auto handle) {
    const float deltaTime = _time.TimeSinceLastFrameSeconds();
    for (E& entity : _processes) {
        if (HasProcessDelay<Delay>(entity, deltaTime)) {
            continue;
        }
        // A copy, since a handler may take its own process away.
        const Process process = entity.template Get<Process>();
        const Maybe<Stopwatch> timer = _deepProfile != nullptr ? Some(Stopwatch::StartNew()) : std::nullopt;
        // Reports when the loop body is left, so the measured time covers the destruction below as
        // well as the handler.
        const ScopeExit report([&] {
            if (timer) {
                _deepProfile->TrackPerformance(process.name, static_cast<float>(timer->Elapsed().TotalMilliseconds()));
            }
        });

        // A scene component that was destroyed takes its process with it.
        const bool ends = !process.handler || std::invoke(handle, *process.handler, _contexts, entity, deltaTime) ==
                                                  ProcessState::Terminate;
        // The handler may already have disabled its entity, which must then not be destroyed a
        // second time.
        if (ends && entity.IsEnabled()) {
            DestroyCompanion::DestroyImmediately(entity);
        }
    }
}

// The template bodies live in this source file, so other files can link against these two
// instantiations only.
template class ProcessExecuteSystem<ClientEntity>;
template class ProcessExecuteSystem<ServerEntity>;

} // namespace Qel::Lumo::Shared
