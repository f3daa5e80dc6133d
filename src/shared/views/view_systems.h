#pragma once

#include "ecs_world/client_entity.h"
#include "ecs_world/fwd.h"
#include "ecs_world/reactive_system.h"
#include "platform/scene/ref.h"
#include "shared/foundation/hierarchy_id.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class SceneWorld;
}

namespace Qel::Lumo::Shared {

class ITimeService;
class IViewService;

/// Gives a view to each entity that asks for one with `Asset`.
class CreateViewSystem final : public ReactiveSystem<ClientEntity> {
public:
    CreateViewSystem(Contexts& contexts, IViewService& viewService);

private:
    bool Filter(const ClientEntity& entity) const override { return entity.hasAsset() && !entity.hasView(); }
    void React(EntityBatch<ClientEntity> entities) override;
    void CreateAsync(ClientEntity& entity);

    Contexts& _contexts;
    IViewService& _viewService;
    /// Loading requests are indexed by entity id; these keys stay clear of the real ones.
    std::uint32_t _nextFakeId = (1U << 30) - 1;
};

/// Asks to hang an entity's view under a node of its parent's view.
namespace MountRequestCompanion {

void RequestMountToParent(ClientEntity& entity, HierarchyId nodeId, HierarchyNodeTag nodeTag);
/// The node of a slot is named after its number.
void RequestMountToParentSlot(ClientEntity& entity, std::uint32_t slotNumber, HierarchyNodeTag slotTag);

} // namespace MountRequestCompanion

/// Carries out a mount request as soon as the entity has a view. One that fails is not tried again.
class ClientHierarchyMountSystem final : public IExecuteSystem {
public:
    explicit ClientHierarchyMountSystem(Contexts& contexts);
    void Execute() override;

private:
    void Mount(ClientEntity& entity, const MountRequestComponent& request) const;

    ClientContext& _client;
    Group<ClientEntity>& _requests;
};

/// Animates single values of materials.
class ClientMaterialFloatSystem final : public IExecuteSystem {
public:
    ClientMaterialFloatSystem(Contexts& contexts, const ITimeService& time);
    void Execute() override;

private:
    Group<ClientEntity>& _animations;
    const ITimeService& _time;
};

/// A component of a battle's scene that takes part in the battle without being an entity's view.
class ISceneSubView {
public:
    virtual ~ISceneSubView() = default;
    virtual void Embed(Contexts& contexts) = 0;
    virtual void Detach() = 0;
};

/// Embeds the scene's sub-views when it is made, inactive ones too, and detaches them at the end.
class SceneSubViewInitSystem final : public ITearDownSystem {
public:
    SceneSubViewInitSystem(Contexts& contexts, const SceneWorld& world);
    void TearDown() override;

private:
    std::vector<Ref<ISceneSubView>> _subViews;
};

} // namespace Qel::Lumo::Shared
