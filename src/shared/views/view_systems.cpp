/*
 * Creates views for entities that get an asset, hangs views under nodes of other views, animates
 * material values, and embeds scene sub-views. A mount request, made through the companion
 * functions, waits in its group until the entity has a view and is then used up by one attempt.
 * Failed creation and missing mount targets are logged, so that the remaining entities still get
 * their turn.
 */
#include "shared/views/view_systems.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/graphics/material.h"
#include "platform/scene/scene_world.h"
#include "shared/entities/core_components.h"
#include "shared/entities/log_utils.h"
#include "shared/foundation/log.h"
#include "shared/services/time_service.h"
#include "shared/views/physics_view.h"
#include "shared/views/view_components.h"
#include "shared/views/view_service.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger CreateLog("Qel.Lumo.Shared.CoreGameplay.Ecs.Systems.CreateViewSystem");
const Logger MountLog("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Hierarchy.ClientHierarchyMountSystem");

// Sets the physics flag only for a controller that is also an IPhysicsViewController. Null is
// accepted, and nothing here clears a flag that is already set.
void MarkPhysics(ClientEntity& entity, IViewController* view) {
    // By the table of casts, where a cross cast would walk the classes' type information.
    if (view != nullptr &&
        ComponentCasts::OfThread().Cast(view->Component(), ComponentKind::Of<IPhysicsViewController>()) != nullptr) {
        entity.isPhysics(true);
    }
}

} // namespace

CreateViewSystem::CreateViewSystem(Contexts& contexts, IViewService& viewService)
    : ReactiveSystem(contexts.client(), ClientMatcher::Asset.Added()), _contexts(contexts), _viewService(viewService) {}

void CreateViewSystem::React(EntityBatch<ClientEntity> entities) {
    for (ClientEntity& entity : entities) {
        // Robots and weapons have their views loaded by the systems that spawn them.
        if (entity.hasEntityIdentity() &&
            _contexts.client().GetEntityWithViewControllerLoadingRequest(entity.entityIdentity().value)) {
            continue;
        }
        // A copy, so the name in the log below does not depend on what creation does to the
        // entity.
        const AssetComponent asset = entity.asset();
        try {
            if (asset.createAsync) {
                CreateAsync(entity);
            } else {
                MarkPhysics(entity, &_viewService.CreateView(_contexts, entity, asset.Name, asset.Group));
            }
        } catch (const std::exception&) {
            CreateLog.Error(std::current_exception(), "Failed to create view for {0}", asset.Name);
        }
    }
}

// Takes one step per call. Without a loading request it starts the load and stores the task; with
// one it looks at the task, and leaves the request in place if that has not completed.
void CreateViewSystem::CreateAsync(ClientEntity& entity) {
    const std::string name = entity.asset().Name;
    if (!entity.hasViewControllerLoadingRequest()) {
        // The request's id comes from a counter here, so the entity needs no identity of its own.
        entity.AddViewControllerLoadingRequest(
            {RukEntityId(_nextFakeId++), _viewService.CreateViewAsync(_contexts, entity, name)});
        return;
    }
    // The task is copied because the request that holds it is removed before the error or result
    // is read. Since the removal comes first, a failed load leaves no request behind.
    const auto task = entity.viewControllerLoadingRequest().loadingTask;
    if (!task.IsCompleted()) {
        return;
    }
    entity.RemoveViewControllerLoadingRequest();
    if (task.Error()) {
        CreateLog.Error(
            task.Error(),
            "Got exception during view spawn.\nEntity: {0}\nAssetName: {1}\nAsset: AssetComponent\nEntityInfo: {2}",
            entity, name, LogUtils::GetFullInfo(entity, _contexts.client()));
    } else {
        MarkPhysics(entity, task.Result().Get());
    }
}

void MountRequestCompanion::RequestMountToParent(ClientEntity& entity, HierarchyId nodeId, HierarchyNodeTag nodeTag) {
    // The entity's parent must be set by now, as its value becomes the root of the mount.
    entity.AddMountRequest({entity.parent().Value, nodeId, nodeTag});
}

void MountRequestCompanion::RequestMountToParentSlot(ClientEntity& entity, std::uint32_t slotNumber,
                                                     HierarchyNodeTag slotTag) {
    // The node's id is the slot number in decimal: slot 2 finds a NodeLocator whose id is "2", if
    // it also has the tag.
    RequestMountToParent(entity, HierarchyId::ValueOf(std::to_string(slotNumber)), slotTag);
}

ClientHierarchyMountSystem::ClientHierarchyMountSystem(Contexts& contexts)
    : _client(contexts.client()),
      _requests(_client.GetGroup(ClientMatcher::AllOf(ClientMatcher::View, ClientMatcher::MountRequest))) {}

void ClientHierarchyMountSystem::Execute() {
    for (ClientEntity& entity : _requests) {
        // The request is copied since Mount needs it after the removal. Removing it first means
        // that a failed mount is logged once and not tried again in the next run.
        const MountRequestComponent request = entity.mountRequest();
        entity.RemoveMountRequest();
        Mount(entity, request);
    }
}

void ClientHierarchyMountSystem::Mount(ClientEntity& entity, const MountRequestComponent& request) const {
    const auto dump = [this](const ClientEntity& one) { return LogUtils::DumpSignificantEntity(one, _client); };
    const ClientEntity* root = _client.FindEntity(request.rootEntityId);
    if (root == nullptr) {
        MountLog.Error("Can't mount, root not found (root_id={0},entity={1})", request.rootEntityId, dump(entity));
        return;
    }
    if (!root->hasView()) {
        MountLog.Error("Can't mount, view not found (root={0},entity={1})", dump(*root), dump(entity));
        return;
    }
    // FindNode rather than GetNode, so that a missing node is logged with both entities and does
    // not stop the loop with an exception.
    IHierarchyNode* node = root->view().Controller->Locator().FindNode(request.nodeId, request.nodeTag);
    if (node == nullptr) {
        MountLog.Error("Can't mount, target node not found (root_node_id={0},root_node_tag={1}root={2},entity={3})",
                       request.nodeId, request.nodeTag, dump(*root), dump(entity));
        return;
    }

    SceneObject& object = entity.view().Controller->Transform();
    // The object keeps its pose relative to its parent, so a view with a zero local position lands
    // exactly on the node.
    object.SetParent(&node->Transform(), Keep::LocalPose);
    // The callbacks come after the change of parent, so they already see the object in its new
    // place.
    for (IHierarchyMountCallback* callback : object.FindAll<IHierarchyMountCallback>()) {
        callback->OnMounted(*node);
    }
}

ClientMaterialFloatSystem::ClientMaterialFloatSystem(Contexts& contexts, const ITimeService& time)
    : _animations(contexts.client().GetGroup(ClientMatcher::MaterialFloat)), _time(time) {}

void ClientMaterialFloatSystem::Execute() {
    for (ClientEntity& entity : _animations) {
        MaterialFloatComponent& animation = entity.materialFloat();
        // A finished animation stays on the entity and is skipped here. A `time` of 0 is skipped
        // too, which keeps the division below from dividing by zero.
        if (animation.material && animation.currentTime < animation.time) {
            // The cap makes the last step end exactly on 1: with a time of 2, a current time of
            // 1.9 and a frame of 0.2 seconds, it stops at 2 and not at 2.1. `func` must be set, as
            // calling an empty std::function throws.
            animation.currentTime = std::min(animation.time, animation.currentTime + _time.TimeSinceLastFrameSeconds());
            animation.material->SetFloat(
                PropertyId(animation.idProperty),
                Lerp(animation.from, animation.to, animation.func(animation.currentTime / animation.time)));
        }
    }
}

SceneSubViewInitSystem::SceneSubViewInitSystem(Contexts& contexts, const SceneWorld& world) {
    // Inactive sub-views are embedded too. Each is remembered, so that TearDown detaches the same
    // ones without another search.
    for (ISceneSubView* subView : world.FindAll<ISceneSubView>(Inactive::Include)) {
        _subViews.emplace_back(subView);
        subView->Embed(contexts);
    }
}

void SceneSubViewInitSystem::TearDown() {
    for (const Ref<ISceneSubView>& subView : _subViews) {
        // A sub-view may have been destroyed since it was embedded; its reference is then empty
        // and is passed over.
        if (subView) {
            subView->Detach();
        }
    }
}

} // namespace Qel::Lumo::Shared
