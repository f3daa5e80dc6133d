#pragma once

#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/scene/scene_component.h"
#include "shared/foundation/hierarchy_id.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {

/// A place inside a view or a battle scene that code looks up by name: a weapon mount, a waypoint.
class IHierarchyNode {
public:
    virtual ~IHierarchyNode() = default;
    virtual SceneObject& Transform() const = 0;
    virtual std::vector<HierarchyNodeTag> NodeTags() const = 0;
};

/// Names the node that it is, or else the nodes on its object.
class IHierarchyNodeIdProvider {
public:
    virtual ~IHierarchyNodeIdProvider() = default;
    virtual HierarchyId Id() const = 0;
};

/// A component that is told when its view has been hung under a node of another view.
class IHierarchyMountCallback {
public:
    virtual ~IHierarchyMountCallback() = default;
    virtual void OnMounted(IHierarchyNode& mountNode) = 0;
};

/// Finds the nodes of one view or of the whole scene. A node drops out when its component is destroyed.
///
/// Building one throws for two nodes under one key, and for a node that has only one of an id and tags.
class HierarchyLocator {
public:
    static const std::shared_ptr<HierarchyLocator>& Empty();
    /// Takes inactive objects too, and leaves out nested views, which have locators of their own.
    static std::shared_ptr<HierarchyLocator> CreateFrom(const SceneObject& root);
    /// Takes the active objects of every loaded scene.
    static std::shared_ptr<HierarchyLocator> CreateFromCurrentScene(const SceneWorld& world);

    /// Null when there is none.
    IHierarchyNode* FindNode(HierarchyId id, HierarchyNodeTag tag) const;
    IHierarchyNode& GetNode(HierarchyId id, HierarchyNodeTag tag) const;

private:
    void RegisterSubtree(const SceneObject& object);
    void Register(IHierarchyNode& node);

    std::unordered_map<HierarchyEntryKey, Ref<IHierarchyNode>> _nodes;
};

/// A node that is nothing but a named place.
class NodeLocator final : public SceneComponent, public IHierarchyNode, public IHierarchyNodeIdProvider {
public:
    std::string id;
    std::vector<HierarchyNodeTag> tags;

    void Describe(Fields& fields) override;
    HierarchyId Id() const override { return HierarchyId::ValueOf(id); }
    SceneObject& Transform() const override { return Object(); }
    std::vector<HierarchyNodeTag> NodeTags() const override { return tags; }
};

} // namespace Qel::Lumo::Shared
