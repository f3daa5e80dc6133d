/*
 * Ties scene objects to entities through their view controllers. InitializeView gives a controller
 * its locator, contexts and entity, which the checked accessors then hand out. The searches climb
 * from a scene object towards the root and share FindViewHere, which relies on a per-thread cache
 * of classes to pass over components that are no controllers.
 */
#include "shared/simulation/view_controller.h"

#include <array>
#include <cstdint>
#include <typeinfo>

#include "base/format.h"
#include "ecs_world/client_entity.h"
#include "platform/scene/scene_object.h"
#include "shared/foundation/ensure.h"
#include "shared/simulation/view_components.h"

namespace Qel::Lumo::Shared {
namespace {

/// Whether a component is a view controller depends on its class alone, and most components that a search meets are
/// none; a cast that fails is dear. So the answer is kept for the last classes seen, by their type's identity.
bool IsViewController(const SceneComponent& component) {
    struct Known {
        const std::type_info* type = nullptr;
        bool isView = false;
    };
    // Nine bits make 512 slots, and the shift by 64 - 9 = 55 leaves just the top nine bits of the
    // product, so the index stays within 0 to 511.
    constexpr int Bits = 9;
    // Each thread fills its own table, so no lock is needed.
    thread_local std::array<Known, std::size_t{1} << Bits> known;
    const std::type_info& type = typeid(component);
    // The multiplication carries the differences between addresses into the top bits, which pick
    // the slot.
    const auto slot = (reinterpret_cast<std::uintptr_t>(&type) * 0x9E3779B97F4A7C15ULL) >> (64 - Bits);
    Known& entry = known[slot];
    // The whole type pointer is compared, so two classes that share a slot only evict each other
    // and cost a new cast, without a wrong answer. An unused entry holds null and matches no
    // class.
    if (entry.type != &type) {
        entry = {&type, dynamic_cast<const IViewController*>(&component) != nullptr};
    }
    return entry.isView;
}

} // namespace

// For callers that need an entity; those that can do without one use FindEntity and test for null.
ClientEntity& IViewController::Entity() const {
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

// Must come before the first use of EcsContexts or Locator, whose pointers are set here.
void ViewControllerBase::InitializeView(std::shared_ptr<HierarchyLocator> hierarchyLocator, Contexts& contexts,
                                        ClientEntity& entity) {
    _locator = std::move(hierarchyLocator);
    _contexts = &contexts;
    _entity = entity;
}

// Destroys the whole scene object, not just this component.
void ViewControllerBase::DestroyView() {
    Object().Destroy();
}

// Null has two causes: the entity has no view, or its handle no longer leads to a living
// controller.
IViewController* ViewControllerCompanion::FindView(const ClientEntity& entity) {
    return entity.hasView() ? entity.view().Controller.Get() : nullptr;
}

IViewController* ViewControllerCompanion::FindViewHere(const SceneObject& object) {
    for (const auto& component : object.Components()) {
        if (IsViewController(*component)) {
            // The cache keeps a yes or no only, so the pointer itself still takes a cast, which
            // succeeds after a yes.
            return dynamic_cast<IViewController*>(component.get());
        }
    }
    return nullptr;
}

IViewController* ViewControllerCompanion::FindViewInParents(const SceneObject& object) {
    // Like `SceneObject::FindInParents`: the object itself counts even while it is inactive, its parents only while
    // they are active.
    IViewController* found = FindViewHere(object);
    // An inactive parent is passed over, but the climb goes on above it.
    for (const SceneObject* above = object.Parent(); found == nullptr && above != nullptr; above = above->Parent()) {
        if (above->IsActive()) {
            found = FindViewHere(*above);
        }
    }
    return found;
}

void ViewControllerCompanion::ThrowWrongNodeType(const IHierarchyNode& found, const std::type_info& required) {
    throw InvalidOperationException(
        Format("Found node type doesn't matched with required node type (found_node_type={0},required_node_type={1})",
               ReadableName(typeid(found)), ReadableName(required)));
}

ClientEntity* ClientEntityUtil::FindViewEntityInParent(const SceneObject& transform,
                                                       const std::function<bool(const ClientEntity&)>& filter) {
    // Unlike FindViewInParents, this ignores whether objects are active, and it climbs on past a
    // view that has no entity or whose entity the filter turns down. An empty filter accepts the
    // first entity found.
    for (const SceneObject* object = &transform; object != nullptr; object = object->Parent()) {
        const auto* view = ViewControllerCompanion::FindViewHere(*object);
        ClientEntity* entity = view != nullptr ? view->FindEntity() : nullptr;
        if (entity != nullptr && (!filter || filter(*entity))) {
            return entity;
        }
    }
    return nullptr;
}

} // namespace Qel::Lumo::Shared
