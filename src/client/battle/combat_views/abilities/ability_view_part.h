#pragma once

#include "client/scene/view_process.h"
#include "platform/graphics/particle_system.h"
#include "shared/simulation/processes.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Client {

/// The particle systems at and below some objects, switched as one.
class ParticleGroup {
public:
    /// Takes them in silenced, and their objects activated. An empty reference adds nothing.
    void Add(const Ref<SceneObject>& root);
    /// Switched off, the particles that are out live on.
    void Switch(bool isOn);
    /// Switched off, they vanish at once.
    void SwitchHard(bool isOn);

private:
    std::vector<Ref<ParticleSystem>> _systems;
    bool _isOn = false;
};

/// A part of a robot's view that shows the state of an ability every frame. It changes nothing but the view.
class AbilityViewPart : public SceneComponent, public IViewControllerPart, public IProcessHandler {
public:
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) final;
    void DetachFromEntity(ClientEntity& entity) final;
    ProcessState Handle(Contexts& contexts, Shared::Entity& process, float deltaTime) final;

private:
    virtual void Begin() {}
    virtual void Update(Contexts& contexts, const ClientEntity& character, float deltaTime) = 0;

    Ref<ClientEntity> _character;
    ViewProcess _process;
};

} // namespace Qel::Lumo::Client
