#pragma once

#include <string_view>

#include "client/scene/view_process.h"
#include "ecs_world/fwd.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Client {

/// A part of a weapon's view that watches the weapon in every frame, once the weapon has its clip.
class WeaponPart : public SceneComponent, public IViewControllerPart, public IProcessHandler {
public:
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) final;
    void DetachFromEntity(ClientEntity& entity) final;
    ProcessState Handle(Contexts& contexts, Shared::Entity& process, float deltaTime) final;

protected:
    /// `processName` names the part's process, for profiling.
    explicit WeaponPart(std::string_view processName) : _processName(processName) {}

    const ClientEntity& Weapon() const { return *_weapon; }
    Contexts& EcsContexts() const { return *_contexts; }
    bool IsBattleOver() const;
    /// It is meant to fire, has rounds and is not reloading.
    bool IsFiringRounds() const;
    /// How far it has spun up.
    float SpeedScale() const;

private:
    virtual void Begin() {}
    virtual void Watch(float deltaTime) = 0;

    std::string_view _processName;
    Contexts* _contexts = nullptr;
    Ref<ClientEntity> _weapon;
    ViewProcess _process;
};

} // namespace Qel::Lumo::Client
