#pragma once

#include "client/scene/view_process.h"
#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "shared/loadout/ability_description.h"
#include "shared/simulation/processes.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Shared {
class ITimeService;
}

namespace Qel::Lumo::Client {

// A guideline is the view with which the player aims an ability. A robot that has one uses its ability when the button
// is released; any other does while the button is held.

/// Keeps the object under which guidelines draw.
class AbilityGuidelineParent final : public IInitializeSystem, public ITearDownSystem {
public:
    explicit AbilityGuidelineParent(SceneWorld& world) : _world(world) {}

    void Initialize() override;
    void TearDown() override;
    SceneObject& Parent() const { return *_root; }

private:
    SceneWorld& _world;
    Ref<SceneObject> _root;
};

/// Turns the ability button into the player's ability input, by way of the robot's guideline if it has one.
class AbilityGuidelineSystem final : public IExecuteSystem {
public:
    static constexpr std::uint32_t DefaultAbilitySlotNumber = 1;

    AbilityGuidelineSystem(Contexts& contexts, const Model::LumoGameConfig& gameConfig, const ITimeService& time,
                           const AbilityGuidelineParent& guidelineParent);
    void Execute() override;

    /// Whether a guideline is shown.
    bool IsActive() const { return static_cast<bool>(_guideline); }

private:
    enum class Release { Apply, Cancel };

    void TryActivate(const ClientEntity& character);
    void Deactivate(Release release);
    void PassPressThrough() const;

    Contexts& _contexts;
    const Model::LumoGameConfig& _gameConfig;
    const ITimeService& _time;
    const AbilityGuidelineParent& _guidelineParent;
    Group<InputEntity>& _inputs;
    AnyRef<IAbilityGuideline> _guideline;
};

/// On a robot: gives it the guideline that lies on this object or below.
class AbilityGuidelineRegistrator final : public SceneComponent, public IViewControllerPart {
public:
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;
};

/// On a weapon of the local player: gives the guideline to their robot, as soon as that exists.
class WeaponAbilityGuidelineRegistrator final : public SceneComponent,
                                                public IViewControllerPart,
                                                public IProcessHandler {
public:
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;
    ProcessState Handle(Contexts& contexts, Shared::Entity& process, float deltaTime) override;

private:
    bool TryRegister(Contexts& contexts);

    ViewProcess _registration;
    Ref<ClientEntity> _character;
};

} // namespace Qel::Lumo::Client
