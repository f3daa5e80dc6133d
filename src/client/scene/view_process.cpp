/*
 * Runs a view part's handlers through one client entity that carries a process component for each
 * kind of pass started: the first start creates the entity, later starts reuse it, and stopping
 * destroys it.
 */
#include "client/scene/view_process.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "shared/abilities/process_components.h"

namespace Qel::Lumo::Client {

void ViewProcess::Start(Contexts& contexts, std::string_view className, AnyRef<IProcessHandler> handler) {
    // Starting the same pass again replaces its handler, while the other passes keep theirs.
    EntityIn(contexts).ReplaceProcess({Symbol::ValueOf(Format("Process.{0}", className)), std::move(handler)});
}

void ViewProcess::Start(Contexts& contexts, Symbol processName, AnyRef<IProcessHandler> handler) {
    EntityIn(contexts).ReplaceProcess({processName, std::move(handler)});
}

void ViewProcess::StartAfter(Contexts& contexts, Symbol processName, AnyRef<IProcessAfterHandler> handler) {
    EntityIn(contexts).ReplaceProcessAfter({processName, std::move(handler)});
}

void ViewProcess::StartBefore(Contexts& contexts, std::string_view className, AnyRef<IProcessBeforeHandler> handler) {
    EntityIn(contexts).ReplaceProcessBefore(
        {Symbol::ValueOf(Format("Process.Before.{0}", className)), std::move(handler)});
}

void ViewProcess::StartAfter(Contexts& contexts, std::string_view className, AnyRef<IProcessAfterHandler> handler) {
    EntityIn(contexts).ReplaceProcessAfter(
        {Symbol::ValueOf(Format("Process.After.{0}", className)), std::move(handler)});
}

void ViewProcess::Stop() {
    // The member is emptied before the entity is destroyed, so a second call finds nothing to do
    // and a later start creates a fresh entity.
    if (const Ref<ClientEntity> entity = std::exchange(_entity, nullptr)) {
        entity->Destroy();
    }
}

ClientEntity& ViewProcess::EntityIn(Contexts& contexts) {
    if (!_entity) {
        _entity = contexts.client().CreateEntity();
    }
    return *_entity;
}

} // namespace Qel::Lumo::Client
