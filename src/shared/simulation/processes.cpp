#include "shared/simulation/processes.h"

#include <utility>

#include "base/clock.h"
#include "base/scope_exit.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/entities/destroy_companion.h"
#include "shared/services/performance_service.h"
#include "shared/services/time_service.h"

namespace Qel::Lumo::Shared {
namespace {

template <class E>
Matcher<E> ProcessesOf(ProcessPass pass) {
    const std::array matchers{E::Matchers::ProcessBefore, E::Matchers::Process, E::Matchers::ProcessAfter};
    return matchers.at(static_cast<std::size_t>(pass));
}

/// Counts the delay down, and tells whether it still runs. What is left of the frame when it runs out is not carried
/// over.
template <class Delay, int DelaySlot>
bool IsDelayed(Entity& process, float deltaTime) {
    if (!process.Components().Has(DelaySlot)) {
        return false;
    }
    float& seconds = static_cast<Delay*>(process.GetComponent(DelaySlot))->seconds;
    seconds -= deltaTime;
    if (seconds > 0) {
        return true;
    }
    process.RemoveComponent(DelaySlot);
    return false;
}

/// Runs a process's handler, and ends the process when it says so. A function rather than a lambda that captures the
/// pass's values by reference, so that the pass can keep them in registers.
template <auto Handle, class Handler>
void RunHandler(Handler* handler, Contexts& contexts, Entity& process, float deltaTime) {
    // A scene component that was destroyed takes its process with it.
    const bool ends = handler == nullptr || (handler->*Handle)(contexts, process, deltaTime) == ProcessState::Terminate;
    if (ends && process.IsEnabled()) {
        DestroyCompanion::DestroyImmediately(process);
    }
}

} // namespace

template <class E>
ProcessExecuteSystem<E>::ProcessExecuteSystem(Contexts& contexts, const ITimeService& time, ProcessPass pass,
                                              IPerformanceService& performance)
    : _contexts(contexts), _processes(contexts.Of<E>().GetGroup(ProcessesOf<E>(pass))), _time(time), _pass(pass),
      _deepProfile(&performance != &NullPerformanceService::Instance() ? &performance : nullptr) {
    const std::array slots{E::Lookup::ProcessBefore, E::Lookup::Process, E::Lookup::ProcessAfter};
    _processes.KeepRecordsOf(slots.at(static_cast<std::size_t>(pass)));
}

template <class E>
void ProcessExecuteSystem<E>::Execute() {
    using Slots = typename E::Lookup;
    switch (_pass) {
    case ProcessPass::Before:
        return RunPass<ProcessBeforeComponent, ProcessBeforeDelayComponent, Slots::ProcessBefore,
                       Slots::ProcessBeforeDelay, &IProcessBeforeHandler::BeforeHandle>();
    case ProcessPass::Main:
        return RunPass<ProcessComponent, ProcessDelayComponent, Slots::Process, Slots::ProcessDelay,
                       &IProcessHandler::Handle>();
    case ProcessPass::After:
        return RunPass<ProcessAfterComponent, ProcessAfterDelayComponent, Slots::ProcessAfter, Slots::ProcessAfterDelay,
                       &IProcessAfterHandler::AfterHandle>();
    }
}

template <class E>
template <class Process, class Delay, int ProcessSlot, int DelaySlot, auto Handle>
void ProcessExecuteSystem<E>::RunPass() {
    static_assert(ProcessSlot >= 0 && ProcessSlot < ComponentMask::Capacity && DelaySlot >= 0 &&
                  DelaySlot < ComponentMask::Capacity);
    const float deltaTime = _time.TimeSinceLastFrameSeconds();
    // The group keeps each process's record beside it, so that the walk reaches it without the entity's pages.
    for (EntityList::Cursor walk = _processes.Walk(); !walk.AtEnd(); walk.Advance()) {
        E& entity = static_cast<E&>(walk.Current());
        if (IsDelayed<Delay, DelaySlot>(entity, deltaTime)) {
            continue;
        }
        // A handler may take its own process away, so what the call needs is taken first, and an object that the
        // process shares is kept alive until it returns. Reading the record notes no write.
        const void* record = walk.CurrentRecord();
        const Process& process =
            *static_cast<const Process*>(record != nullptr ? record : std::as_const(entity).GetComponent(ProcessSlot));
        const auto owner = process.handler.Owner();
        auto* const handler = process.handler.Get();
        if (_deepProfile == nullptr) [[likely]] {
            RunHandler<Handle>(handler, _contexts, entity, deltaTime);
            continue;
        }
        const Symbol name = process.name;
        const Stopwatch timer = Stopwatch::StartNew();
        const ScopeExit report(
            [&] { _deepProfile->TrackPerformance(name, static_cast<float>(timer.Elapsed().TotalMilliseconds())); });
        RunHandler<Handle>(handler, _contexts, entity, deltaTime);
    }
}

template class ProcessExecuteSystem<ClientEntity>;
template class ProcessExecuteSystem<ServerEntity>;

} // namespace Qel::Lumo::Shared
