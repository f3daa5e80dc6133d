#pragma once

#include <exception>
#include <list>
#include <memory>

#include "client/core/events/game_event.h"
#include "client/core/routines/routine_processor.h"

namespace Qel::Lumo::Client {

using RoutineErrorHandler = Action<Sender, std::exception_ptr>;
using PausableRoutineHandle = std::shared_ptr<IRoutineProcessorPausable>;

/// The scheduler of routines. Owners usually go through an `IProcessAggregator`, which stops theirs with them.
class IRoutineManager {
public:
    virtual ~IRoutineManager() = default;

    virtual ITimeProvider* TimeProvider() const = 0;
    virtual void SetTimeProvider(ITimeProvider* timeProvider) = 0;
    /// The first step runs when a tick reaches the routine: the running tick, if another routine started it.
    virtual PausableRoutineHandle StartRoutine(Routine routine, RoutineErrorHandler handlerError = {}) = 0;
    virtual PausableRoutineHandle StartRoutineBefore(Routine routine, const IRoutineProcessor& before,
                                                     RoutineErrorHandler handlerError = {}) = 0;
    /// Not scheduled: whoever holds it updates it.
    virtual PausableRoutineHandle CreateProcessor(Routine routine) = 0;
    /// Runs it to its end inside this call, so it must be one that ends by stepping alone.
    virtual void StartProcessorImmediate(IRoutineProcessor& processor,
                                         const RoutineErrorHandler& handlerError = {}) = 0;
    virtual void StopAllRoutines() = 0;
};

/// Steps its routines once a tick, in order. A routine that throws is stopped, and the exception goes to its own
/// handler, else to `OnError`, else it ends the tick. A routine may destroy the manager that is running it.
class RoutineManager : public IRoutineManager, public Trackable {
public:
    explicit RoutineManager(ITimeProvider* timeProvider = nullptr);

    ITimeProvider* TimeProvider() const override { return _tick.Provider(); }
    void SetTimeProvider(ITimeProvider* timeProvider) override { _tick.SetProvider(timeProvider); }
    PausableRoutineHandle StartRoutine(Routine routine, RoutineErrorHandler handlerError = {}) override;
    PausableRoutineHandle StartRoutineBefore(Routine routine, const IRoutineProcessor& before,
                                             RoutineErrorHandler handlerError = {}) override;
    PausableRoutineHandle CreateProcessor(Routine routine) override;
    void StartProcessorImmediate(IRoutineProcessor& processor, const RoutineErrorHandler& handlerError = {}) override;
    void StopAllRoutines() override;

    /// Stopped routines count until the next tick.
    bool HasRoutines() const { return !_routines->empty(); }
    std::size_t Count() const { return _routines->size(); }

    Signal<Sender, std::exception_ptr> OnError;

protected:
    virtual void HandleFrameUpdate(float deltaTime);

private:
    struct Entry {
        ~Entry() { RoutineProcessor->Release(); }

        std::shared_ptr<EnumeratorRoutineProcessor> RoutineProcessor;
        RoutineErrorHandler HandlerError;
    };

    using Entries = std::list<Entry>;

    PausableRoutineHandle Insert(Entries::iterator position, Routine routine, RoutineErrorHandler handlerError);
    static void UpdateEntry(const Entry& entry, const Handle<RoutineManager>& manager);

    /// Shared with a running tick, so that no frame is freed during its own step.
    std::shared_ptr<Entries> _routines = std::make_shared<Entries>();
    TickSubscription _tick{{this, &RoutineManager::HandleFrameUpdate}};
};

/// The scheduler of one owner's animations, which can all be finished within a frame.
class AnimationsRoutineManager final : public RoutineManager {
public:
    static constexpr int MaxUpdatesCount = 500;

    using RoutineManager::RoutineManager;

    /// The next tick repeats until no routine is left, at most `MaxUpdatesCount` times.
    void FinishCurrentRoutinesImmediate() { _finishCurrentRoutinesImmediate = true; }

private:
    void HandleFrameUpdate(float deltaTime) override;

    bool _finishCurrentRoutinesImmediate = false;
};

} // namespace Qel::Lumo::Client
