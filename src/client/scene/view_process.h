#pragma once

#include "ecs_world/fwd.h"
#include "platform/scene/ref.h"
#include "shared/foundation/symbol.h"
#include "shared/namespaces.h"
#include "shared/simulation/processes.h"

namespace Qel::Lumo::Client {

/// The entity through which a part of a view runs every frame, in one pass or several.
class ViewProcess {
public:
    /// `className` names the process for profiling: "Process." and the class, with "Before." or "After." between.
    void Start(Contexts& contexts, std::string_view className, AnyRef<IProcessHandler> handler);
    void StartBefore(Contexts& contexts, std::string_view className, AnyRef<IProcessBeforeHandler> handler);
    void StartAfter(Contexts& contexts, std::string_view className, AnyRef<IProcessAfterHandler> handler);
    /// Under a name of the part's own, the same in every pass.
    void Start(Contexts& contexts, Symbol processName, AnyRef<IProcessHandler> handler);
    void StartAfter(Contexts& contexts, Symbol processName, AnyRef<IProcessAfterHandler> handler);
    /// Ends all passes. May be called twice.
    void Stop();

private:
    ClientEntity& EntityIn(Contexts& contexts);

    Ref<ClientEntity> _entity;
};

} // namespace Qel::Lumo::Client
