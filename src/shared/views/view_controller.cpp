/*
 * Ties a view to its entity and finds views from entities or scene objects. InitializeView fills
 * the three fields that the accessors read, so it has to run before Entity, EcsContexts and
 * Locator are used. The companion functions lead from an entity or an object to a controller, and
 * ClientEntityUtil leads from an object back to an entity.
 */
#include "shared/views/view_controller.h"

#include <typeinfo>

#include "base/format.h"
#include "ecs_world/client_entity.h"
#include "platform/scene/scene_object.h"
#include "shared/foundation/ensure.h"
#include "shared/views/view_components.h"

namespace Qel::Lumo::Shared {

ClientEntity& IViewController::Entity() const {
    // Throws once the entity is destroyed as well, since FindEntity then answers null.
    return *Ensure::NotNull(FindEntity(), "entity");
}

Contexts& ViewControllerBase::EcsContexts() const {
    return *Ensure::NotNull(_contexts, "contexts");
}

const HierarchyLocator& ViewControllerBase::Locator() const {
    return *Ensure::NotNull(_locator, "hierarchyLocator");
}

bool ViewControllerBase::IsActive() const {
    return Object().IsActive();
}

void ViewControllerBase::SetActive(bool state) {
    Object().SetActive(state);
}

void ViewControllerBase::InitializeView(std::shared_ptr<HierarchyLocator> hierarchyLocator, Contexts& contexts,
                                        ClientEntity& entity) {
    _locator = std::move(hierarchyLocator);
    // Kept as a plain pointer, so the contexts must live for as long as the view uses them.
    _contexts = &contexts;
    _entity = entity;
}

void ViewControllerBase::DestroyView() {
    Object().Destroy();
}

IViewController* ViewControllerCompanion::FindView(const ClientEntity& entity) {
    return entity.hasView() ? entity.view().Controller.Get() : nullptr;
}

void* ViewControllerCompanion::FindViewAs(const ClientEntity& entity, const ComponentKind& kind) {
    IViewController* view = FindView(entity);
    if (view == nullptr) {
        return nullptr;
    }
    // The header's template casts this void pointer straight to T*, so it must already point at
    // the part that `kind` names.
    return ComponentCasts::OfThread().Cast(view->Component(), kind);
}

IViewController* ViewControllerCompanion::FindViewHere(const SceneObject& object) {
    return object.Find<IViewController>();
}

IViewController* ViewControllerCompanion::FindViewInParents(const SceneObject& object) {
    return object.FindInParents<IViewController>();
}

void ViewControllerCompanion::ThrowWrongNodeType(const IHierarchyNode& found, const std::type_info& required) {
    throw InvalidOperationException(
        Format("Found node type doesn't matched with required node type (found_node_type={0},required_node_type={1})",
               ReadableName(typeid(found)), ReadableName(required)));
}

ClientEntity* ClientEntityUtil::FindViewEntityInParent(const SceneObject& transform,
                                                       const std::function<bool(const ClientEntity&)>& filter) {
    for (const SceneObject* object = &transform; object != nullptr; object = object->Parent()) {
        const auto* view = ViewControllerCompanion::FindViewHere(*object);
        // A view without an entity, or whose entity the filter turns down, does not end the
        // search: it goes on with the parent.
        ClientEntity* entity = view != nullptr ? view->FindEntity() : nullptr;
        if (entity != nullptr && (!filter || filter(*entity))) {
            return entity;
        }
    }
    return nullptr;
}

bool ClientEntityUtil::HasNoViewInParents(const SceneObject& transform) {
    // Inactive objects count too, so a view that is switched on later cannot make an earlier
    // answer wrong.
    return transform.FindInParents<IViewController>(Inactive::Include) == nullptr;
}

} // namespace Qel::Lumo::Shared
