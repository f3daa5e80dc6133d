#pragma once

#include "base/maybe.h"
#include "ecs_world/context.h"
#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "shared/abilities/process_components.h"

namespace Qel::Lumo::Shared {

// A process is work that runs once a frame until it says that it is done. It is a handler on an entity, which saves
// abilities and view parts a system of their own. A frame has three passes: before, main and after.

class IPerformanceService;
class ITimeService;

/// `Terminate` destroys the whole process entity.
enum class ProcessState { Continue, Terminate };

class IProcessBeforeHandler {
public:
    virtual ~IProcessBeforeHandler() = default;
    virtual ProcessState BeforeHandle(Contexts& contexts, Shared::Entity& process, float deltaTime) = 0;
};

class IProcessHandler {
public:
    virtual ~IProcessHandler() = default;
    virtual ProcessState Handle(Contexts& contexts, Shared::Entity& process, float deltaTime) = 0;
};

class IProcessAfterHandler {
public:
    virtual ~IProcessAfterHandler() = default;
    virtual ProcessState AfterHandle(Contexts& contexts, Shared::Entity& process, float deltaTime) = 0;
};

/// A handler that runs on one side only, and wants its process as that side's entity.
template <class E>
class ProcessHandler : public IProcessHandler {
public:
    ProcessState Handle(Contexts& contexts, Shared::Entity& process, float deltaTime) final {
        return Handle(contexts, dynamic_cast<E&>(process), deltaTime);
    }

protected:
    virtual ProcessState Handle(Contexts& contexts, E& process, float deltaTime) = 0;
};

/// Each makes a client or server entity whose handler starts after `delay` seconds. The name is for profiling:
/// "Process.", then "Before." or "After." for those passes, then the handler's class.
namespace ProcessUtils {

template <class Delay, class E, class Process>
E& Create(Context<E>& context, Process process, Maybe<float> delay) {
    E& entity = context.CreateEntity();
    entity.Replace(std::move(process));
    if (delay) {
        entity.Replace(Delay{*delay});
    }
    return entity;
}

template <class E>
E& CreateProcessBefore(Context<E>& context, Symbol processName, AnyRef<IProcessBeforeHandler> handler,
                       Maybe<float> delay = {}) {
    return Create<ProcessBeforeDelayComponent>(context, ProcessBeforeComponent{processName, std::move(handler)}, delay);
}

template <class E>
E& CreateProcess(Context<E>& context, Symbol processName, AnyRef<IProcessHandler> handler, Maybe<float> delay = {}) {
    return Create<ProcessDelayComponent>(context, ProcessComponent{processName, std::move(handler)}, delay);
}

template <class E>
E& CreateProcessAfter(Context<E>& context, Symbol processName, AnyRef<IProcessAfterHandler> handler,
                      Maybe<float> delay = {}) {
    return Create<ProcessAfterDelayComponent>(context, ProcessAfterComponent{processName, std::move(handler)}, delay);
}

} // namespace ProcessUtils

enum class ProcessPass { Before, Main, After };

/// Runs one pass over the processes of the client or the server. One that is created during the pass waits for the
/// next.
template <class E>
class ProcessExecuteSystem final : public IExecuteSystem {
public:
    /// The milliseconds of every handler are reported to `performance` under its process's name, unless it is the
    /// `NullPerformanceService`, for which nothing is timed.
    ProcessExecuteSystem(Contexts& contexts, const ITimeService& time, ProcessPass pass,
                         IPerformanceService& performance);
    void Execute() override;

private:
    /// The slots and the handler's function are constants, so that a process costs its call and little besides.
    template <class Process, class Delay, int ProcessSlot, int DelaySlot, auto Handle>
    void RunPass();

    Contexts& _contexts;
    Group<E>& _processes;
    const ITimeService& _time;
    ProcessPass _pass;
    IPerformanceService* _deepProfile; ///< Null for the `NullPerformanceService`.
};

extern template class ProcessExecuteSystem<ClientEntity>;
extern template class ProcessExecuteSystem<ServerEntity>;

} // namespace Qel::Lumo::Shared
