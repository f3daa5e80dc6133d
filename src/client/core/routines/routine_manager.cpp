/*
 * Steps routines in list order once per frame and removes each one when it completes. A step can
 * run any code, even code that destroys the manager, so a tick holds the list itself and checks
 * that the manager still exists before it goes on. Errors go to the routine's own handler, else to
 * the manager's event, else to the caller of the tick. The animation variant repeats the tick
 * within one frame when it is asked to finish what is running.
 */
#include "client/core/routines/routine_manager.h"

#include <algorithm>

#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.Core.RoutineSystem.DefaultImplementation.RoutineManagers.AnimationsRoutineManager");

}

RoutineManager::RoutineManager(ITimeProvider* timeProvider) {
    _tick.SetProvider(timeProvider);
}

PausableRoutineHandle RoutineManager::StartRoutine(Routine routine, RoutineErrorHandler handlerError) {
    return Insert(_routines->end(), std::move(routine), std::move(handlerError));
}

PausableRoutineHandle RoutineManager::StartRoutineBefore(Routine routine, const IRoutineProcessor& before,
                                                         RoutineErrorHandler handlerError) {
    // The position is found by the processor's identity. One that has completed and been removed
    // is no longer there, and the call throws.
    const auto position =
        std::ranges::find_if(*_routines, [&](const Entry& entry) { return entry.RoutineProcessor.get() == &before; });
    if (position == _routines->end()) {
        throw ArgumentException("There's no such element in routines list");
    }
    return Insert(position, std::move(routine), std::move(handlerError));
}

PausableRoutineHandle RoutineManager::CreateProcessor(Routine routine) {
    // The processor is not put in the list, so no tick steps it: the caller has to drive it, for
    // instance through StartProcessorImmediate.
    return std::make_shared<EnumeratorRoutineProcessor>(std::move(routine), TimeProvider());
}

void RoutineManager::StartProcessorImmediate(IRoutineProcessor& processor, const RoutineErrorHandler& handlerError) {
    try {
        // All steps run within this call and no frame passes between them, so the routine must be
        // able to complete by being stepped alone.
        while (!processor.IsCompleted()) {
            processor.Update();
        }
    } catch (...) {
        if (!handlerError) {
            throw;
        }
        handlerError(this, std::current_exception());
    }
}

void RoutineManager::StopAllRoutines() {
    // The copied pointer keeps the list alive if a Stop leads to the manager's destruction.
    // Stopped entries stay in the list until a tick removes them.
    const auto routines = _routines;
    for (const Entry& entry : *routines) {
        entry.RoutineProcessor->Stop();
    }
}

void RoutineManager::HandleFrameUpdate(float) {
    if (!HasRoutines()) {
        return;
    }
    const auto routines = _routines;
    const Handle<RoutineManager> self(this);
    // The end is read anew at each turn, so a routine that another one starts at the end of the
    // list gets its first step in the same tick.
    for (auto entry = routines->begin(); self && entry != routines->end();) {
        UpdateEntry(*entry, self);
        entry = entry->RoutineProcessor->IsCompleted() ? routines->erase(entry) : std::next(entry);
    }
}

PausableRoutineHandle RoutineManager::Insert(Entries::iterator position, Routine routine,
                                             RoutineErrorHandler handlerError) {
    if (!TimeProvider()) {
        throw NullReferenceException("TimeProvider");
    }
    auto processor = std::make_shared<EnumeratorRoutineProcessor>(std::move(routine), TimeProvider());
    _routines->emplace(position, processor, std::move(handlerError));
    return processor;
}

void RoutineManager::UpdateEntry(const Entry& entry, const Handle<RoutineManager>& manager) {
    try {
        // The list that the tick holds keeps the entry, and with it the processor, past the step.
        entry.RoutineProcessor->UpdateHeld();
    } catch (...) {
        // The routine is stopped before anyone hears of the error. If nobody handles it, the
        // rethrow ends the tick, and the routines further down the list wait for the next one.
        entry.RoutineProcessor->Stop();
        if (entry.HandlerError) {
            entry.HandlerError(manager.Get(), std::current_exception());
        } else if (manager && manager->OnError.HasHandlers()) {
            manager->OnError.Raise(manager.Get(), std::current_exception());
        } else {
            throw;
        }
    }
}

void AnimationsRoutineManager::HandleFrameUpdate(float deltaTime) {
    if (!HasRoutines()) {
        // With nothing to hurry the request is dropped, so that it does not carry over to
        // animations that start later.
        _finishCurrentRoutinesImmediate = false;
        return;
    }
    // A step may destroy this manager, so the flag and the list are touched after a pass only if
    // the ticket is still current.
    const Ticket self(*this);
    int updates = 0;
    do {
        RoutineManager::HandleFrameUpdate(deltaTime);
        if (!self.IsCurrent()) {
            // Without a request to finish, the loop makes one pass. The flag is read after each
            // pass, so a request made by a routine during the tick takes effect at once.
            return;
        }
    } while (++updates < MaxUpdatesCount && _finishCurrentRoutinesImmediate && HasRoutines());

    // At the limit, whatever still runs goes on at the normal pace from the next tick, since the
    // flag is cleared below.
    if (updates == MaxUpdatesCount) {
        Log.Error("Infinite loop prevention saved you");
    }
    _finishCurrentRoutinesImmediate = false;
}

} // namespace Qel::Lumo::Client
