#pragma once

// Views: the scene objects that show entities, their controllers, hierarchy, variants and layers, and the views of
// weapons.

#include <functional>
#include <memory>

#include "ecs_world/fwd.h"
#include "meta_engine/model/keys.h"
#include "platform/scene/component_casts.h"
#include "shared/views/hierarchy.h"

namespace Qel::Lumo::Meta::Model {
struct LumoGameConfig;
}

namespace Qel::Lumo::Shared {

/// The component on the root of a view that ties it to its client entity.
class IViewController {
public:
    virtual ~IViewController() = default;

    virtual SceneObject& Transform() const = 0;
    /// The controller as a component of its object.
    virtual SceneComponent& Component() = 0;
    /// Null before `InitializeView`, and once the entity is destroyed.
    virtual ClientEntity* FindEntity() const = 0;
    /// These three throw before `InitializeView`.
    ClientEntity& Entity() const;
    virtual Contexts& EcsContexts() const = 0;
    virtual const HierarchyLocator& Locator() const = 0;

    virtual bool IsActive() const = 0;
    virtual void SetActive(bool state) = 0;
    virtual void InitializeView(std::shared_ptr<HierarchyLocator> hierarchyLocator, Contexts& contexts,
                                ClientEntity& entity) = 0;
    virtual void DestroyView() = 0;
};

/// A component on the root of a view that adds one concern to the view's entity. The view service drives it.
class IViewControllerPart {
public:
    virtual ~IViewControllerPart() = default;
    virtual void EmbedToEntity(Contexts& contexts, ClientEntity& entity) = 0;
    virtual void DetachFromEntity(ClientEntity& entity) = 0;
};

/// A part with work to do once all parts have detached.
class IViewControllerPartAfter {
public:
    virtual ~IViewControllerPartAfter() = default;
    virtual void AfterDetachFromEntity(ClientEntity& entity) = 0;
};

/// A component of a robot's view that takes values from the configuration, before the view is initialised.
class IMetaDataSlave {
public:
    virtual ~IMetaDataSlave() = default;
    virtual void Prepare(const Model::LumoGameConfig& config, const Engine::BlueprintId& sourceId,
                         ClientEntity& entity) = 0;
};

/// A view that stops being an obstacle when its robot dies.
class ICollidersController {
public:
    virtual ~ICollidersController() = default;
    virtual void DisableColliders() = 0;
};

/// The base of every view controller. It switches and destroys its whole object.
class ViewControllerBase : public SceneComponent, public IViewController, public IHierarchyNode {
public:
    SceneObject& Transform() const override { return Object(); }
    SceneComponent& Component() override { return *this; }
    std::vector<HierarchyNodeTag> NodeTags() const override { return {}; }
    ClientEntity* FindEntity() const override { return _entity.Get(); }
    Contexts& EcsContexts() const override;
    const HierarchyLocator& Locator() const override;

    bool IsActive() const override;
    void SetActive(bool state) override;
    void InitializeView(std::shared_ptr<HierarchyLocator> hierarchyLocator, Contexts& contexts,
                        ClientEntity& entity) override;
    void DestroyView() override;

private:
    Ref<ClientEntity> _entity;
    Contexts* _contexts = nullptr;
    std::shared_ptr<HierarchyLocator> _locator;
};

namespace ViewControllerCompanion {

/// Null when the entity has no view, or the view is gone.
IViewController* FindView(const ClientEntity& entity);

/// `object.Find<IViewController>()` and `object.FindInParents<IViewController>()`.
IViewController* FindViewHere(const SceneObject& object);
IViewController* FindViewInParents(const SceneObject& object);

/// Null also when the controller is no `T`. Each class of view is cast once, by its world's component casts, so
/// this is cheap enough for systems that ask it of every entity in every frame.
void* FindViewAs(const ClientEntity& entity, const ComponentKind& kind);

template <class T>
T* FindViewAs(const ClientEntity& entity) {
    return static_cast<T*>(FindViewAs(entity, ComponentKind::Of<T>()));
}

[[noreturn]] void ThrowWrongNodeType(const IHierarchyNode& found, const std::type_info& required);

/// Null when there is no such node; throws when it is no `T`.
template <class T = IHierarchyNode>
T* FindNode(const IViewController& view, HierarchyId nodeId, HierarchyNodeTag nodeTag) {
    IHierarchyNode* node = view.Locator().FindNode(nodeId, nodeTag);
    T* typed = dynamic_cast<T*>(node);
    if (node != nullptr && typed == nullptr) {
        ThrowWrongNodeType(*node, typeid(T));
    }
    return typed;
}

template <class T = IHierarchyNode>
T& GetNode(const IViewController& view, HierarchyId nodeId, HierarchyNodeTag nodeTag) {
    IHierarchyNode& node = view.Locator().GetNode(nodeId, nodeTag);
    T* typed = dynamic_cast<T*>(&node);
    if (typed == nullptr) {
        ThrowWrongNodeType(node, typeid(T));
    }
    return *typed;
}

} // namespace ViewControllerCompanion

namespace ClientEntityUtil {

/// The entity of the nearest view at or above the object that passes the filter, if one is given; else null.
ClientEntity* FindViewEntityInParent(const SceneObject& transform,
                                     const std::function<bool(const ClientEntity&)>& filter = {});

/// Whether no view lies at or above the object, active or not: then that finds nothing for as long as the object and
/// those above it keep their revisions, as the map's ground does.
bool HasNoViewInParents(const SceneObject& transform);

} // namespace ClientEntityUtil

} // namespace Qel::Lumo::Shared
