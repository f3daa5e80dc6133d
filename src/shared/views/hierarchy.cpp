/*
 * Builds and reads the table that maps a pair of id and tag to a scene node. Both factories start
 * from an empty locator and pass the nodes they find to Register, which gets the id from FindId
 * and enters the node once per tag. FindNode answers null for a key that is not in the table, and
 * GetNode turns that null into an exception.
 */
#include "shared/views/hierarchy.h"

#include "base/fields.h"
#include "base/format.h"
#include "platform/scene/scene_world.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Shared {
namespace {

// A node's own id comes first. Otherwise a provider on the same object lends its id, unless that
// provider is a node too, as its id then names only itself.
Maybe<HierarchyId> FindId(const IHierarchyNode& node) {
    if (const auto* own = dynamic_cast<const IHierarchyNodeIdProvider*>(&node)) {
        return own->Id();
    }
    // The reference cast throws std::bad_cast for a node that is not a SceneComponent.
    const auto* sibling = dynamic_cast<const SceneComponent&>(node).Object().Find<IHierarchyNodeIdProvider>();
    if (sibling == nullptr || dynamic_cast<const IHierarchyNode*>(sibling) != nullptr) {
        return {};
    }
    return sibling->Id();
}

} // namespace

const std::shared_ptr<HierarchyLocator>& HierarchyLocator::Empty() {
    static const auto empty = std::make_shared<HierarchyLocator>();
    return empty;
}

std::shared_ptr<HierarchyLocator> HierarchyLocator::CreateFrom(const SceneObject& root) {
    auto locator = std::make_shared<HierarchyLocator>();
    locator->RegisterSubtree(root);
    return locator;
}

std::shared_ptr<HierarchyLocator> HierarchyLocator::CreateFromCurrentScene(const SceneWorld& world) {
    auto locator = std::make_shared<HierarchyLocator>();
    for (IHierarchyNode* node : world.FindAll<IHierarchyNode>()) {
        locator->Register(*node);
    }
    return locator;
}

IHierarchyNode* HierarchyLocator::FindNode(HierarchyId id, HierarchyNodeTag tag) const {
    const auto found = _nodes.find({id, tag});
    return found != _nodes.end() ? found->second.Get() : nullptr;
}

IHierarchyNode& HierarchyLocator::GetNode(HierarchyId id, HierarchyNodeTag tag) const {
    IHierarchyNode* node = FindNode(id, tag);
    if (node == nullptr) {
        throw InvalidOperationException(Format("Node not found (node_id={0},tag={1})", id, tag));
    }
    return *node;
}

void HierarchyLocator::RegisterSubtree(const SceneObject& object) {
    for (IHierarchyNode* node : object.FindAll<IHierarchyNode>()) {
        Register(*node);
    }
    for (const SceneObject* child : object.Children()) {
        // The test is made on children only, so the starting object may carry the view controller
        // itself. A child that has one is left out with everything below it.
        if (child->Find<IViewController>() == nullptr) {
            RegisterSubtree(*child);
        }
    }
}

void HierarchyLocator::Register(IHierarchyNode& node) {
    const Maybe<HierarchyId> id = FindId(node);
    const std::vector<HierarchyNodeTag> tags = node.NodeTags();
    if (id && tags.empty()) {
        throw InvalidOperationException(
            Format("Node with id but without tags (node_id={0},node_type={1},node_transform={2})", *id,
                   ReadableName(typeid(node)), node.Transform().Path()));
    }
    // A node with neither id nor tags passes both checks and enters nothing.
    if (!id && !tags.empty()) {
        throw InvalidOperationException(
            Format("Node with tags but without id (node_transform={0})", node.Transform().Path()));
    }
    for (const HierarchyNodeTag tag : tags) {
        // Tags remain here only if the id is set, so *id has a value. One node that lists a tag
        // twice fails just as two nodes with the same key do.
        if (!_nodes.try_emplace({*id, tag}, node).second) {
            throw InvalidOperationException(Format("Duplicate node found (node_id={0},node_tag={1})", *id, tag));
        }
    }
}

void NodeLocator::Describe(Fields& fields) {
    fields.Required("id", id);
    fields.Required("tags", tags);
}

} // namespace Qel::Lumo::Shared
