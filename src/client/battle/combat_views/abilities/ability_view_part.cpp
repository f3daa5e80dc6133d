/*
 * Runs particle systems as one group and gives ability views their life cycle. Embedding stores
 * the character, starts the process and calls Begin; from then on Handle passes each step to
 * Update until detaching clears the character and stops the process.
 */
#include "client/battle/combat_views/abilities/ability_view_part.h"

#include "base/type_name.h"
#include "ecs_world/client_entity.h"
#include "platform/scene/scene_object.h"

namespace Qel::Lumo::Client {

void ParticleGroup::Add(const Ref<SceneObject>& root) {
    if (!root) {
        return;
    }
    root->SetActive(true);
    for (ParticleSystem* system : root->FindAllInChildren<ParticleSystem>()) {
        // The search already lists nested systems, so each is handled without its children.
        system->Stop(WithChildren::No);
        system->Clear(WithChildren::No);
        _systems.emplace_back(*system);
    }
}

void ParticleGroup::Switch(bool isOn) {
    // Repeating the current state does nothing, so callers may switch every frame without
    // restarting the particles.
    if (std::exchange(_isOn, isOn) == isOn) {
        return;
    }
    for (const Ref<ParticleSystem>& system : _systems) {
        isOn ? system->Play(WithChildren::No) : system->Stop(WithChildren::No);
    }
}

void ParticleGroup::SwitchHard(bool isOn) {
    Switch(isOn);
    // Runs even when Switch returned early, so particles still alive after a soft switch-off are
    // cleared too.
    if (!isOn) {
        for (const Ref<ParticleSystem>& system : _systems) {
            system->Clear(WithChildren::No);
        }
    }
}

void AbilityViewPart::EmbedToEntity(Contexts& contexts, ClientEntity& entity) {
    _character = entity;
    _process.Start(contexts, ShortTypeName(typeid(*this)), *this);
    Begin();
}

void AbilityViewPart::DetachFromEntity(ClientEntity&) {
    _character = nullptr;
    _process.Stop();
}

ProcessState AbilityViewPart::Handle(Contexts& contexts, Shared::Entity&, float deltaTime) {
    if (_character) {
        Update(contexts, *_character, deltaTime);
    }
    return ProcessState::Continue;
}

} // namespace Qel::Lumo::Client
