/*
 * Leads the ability button either straight to the player's ability input or through an aiming
 * guideline first. The registrators put a guideline on the character entity, and
 * AbilityGuidelineSystem takes it from there when the button goes down, runs it each frame and
 * hides it on release. AbilityGuidelineParent must have been initialized before a guideline is
 * shown, since the system hands its object to Show.
 */
#include "client/battle/combat_views/abilities/ability_guidelines.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/input_context.h"
#include "ecs_world/server_context.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/scene_world.h"
#include "shared/abilities/ability_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/twins.h"
#include "shared/foundation/ensure.h"
#include "shared/input/input_components.h"
#include "shared/loadout/cooldown.h"
#include "shared/motion/character_utils.h"
#include "shared/services/time_service.h"
#include "shared/weapons/weapon_utils.h"

namespace Qel::Lumo::Client {
namespace {

// The event holds flags, so it is tested by mask. A missing entity or event reads as no flag set.
bool Has(const InputEntity* input, AbilityInputEvent bit) {
    return input != nullptr && input->hasUpdatePlayerAbilityInputEvent() &&
           (static_cast<int>(input->updatePlayerAbilityInputEvent().Ability) & static_cast<int>(bit)) != 0;
}

AnyRef<IAbilityGuideline> GetView(const SceneObject& root) {
    return Ref<IAbilityGuideline>(Ensure::NotNull(root.FindInChildren<IAbilityGuideline>(), "IAbilityGuideline"));
}

} // namespace

void AbilityGuidelineParent::Initialize() {
    _root = _world.Create("AbilityGuidelines");
}

void AbilityGuidelineParent::TearDown() {
    if (_root) {
        _root->Destroy();
    }
}

AbilityGuidelineSystem::AbilityGuidelineSystem(Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                                               const ITimeService& time, const AbilityGuidelineParent& guidelineParent)
    : _contexts(contexts), _gameConfig(gameConfig), _time(time), _guidelineParent(guidelineParent),
      _inputs(contexts.input().GetGroup(InputMatcher::UpdatePlayerInputEvent)) {}

void AbilityGuidelineSystem::Execute() {
    const ClientEntity* character = CharacterUtils::GetLocalPlayerClientEntity(_contexts);
    if (character == nullptr) {
        // Without a character there is nothing to aim for, so an open guideline closes without
        // passing a press.
        Deactivate(Release::Cancel);
        return;
    }
    // A block freezes the state: an open guideline stays up but is not executed. If neither flag
    // is set once the block ends, the guideline is cancelled.
    if (!_contexts.client().GetEntitiesWithBlockAbilityInputOf(character->entityIdentity().value).IsEmpty()) {
        return;
    }

    if (const InputEntity* input = _inputs.GetSingleEntity(); Has(input, AbilityInputEvent::Down)) {
        TryActivate(*character);
    } else {
        // Only an explicit Up applies the ability. When the input entity or both flags are
        // missing, the guideline closes unused.
        Deactivate(Has(input, AbilityInputEvent::Up) ? Release::Apply : Release::Cancel);
    }
    if (_guideline) {
        _guideline->Execute(_time.TimeSinceLastFrameSeconds());
    }
}

void AbilityGuidelineSystem::TryActivate(const ClientEntity& character) {
    const ClientEntity* ability = WeaponUtils::GetWeaponActivationAbility(
        _contexts.client(), character.entityIdentity().value, DefaultAbilitySlotNumber);
    ServerEntity* mirror = ability != nullptr ? FindTwin(*ability, _contexts) : nullptr;
    // Down may be seen on many frames in a row; a guideline that is already open is kept and not
    // shown again.
    if (_guideline || mirror == nullptr) {
        return;
    }
    if (!character.hasAbilityGuideline()) {
        // With no guideline to wait for, the press goes through on every frame that reports Down.
        // The cooldown is checked here only for guidelines.
        PassPressThrough();
    } else if (!Cooldown::IsRestrictedWithCooldown(*mirror, *ability)) {
        _guideline = character.abilityGuideline().view;
        _guideline->Show({_contexts, _gameConfig, _guidelineParent.Parent(), *mirror});
    }
}

void AbilityGuidelineSystem::Deactivate(Release release) {
    // The member is emptied before Hide, so a second call does nothing and IsActive is already
    // false. Hide stands before the release test because a cancelled guideline must be hidden too,
    // and when it returns false the press is dropped.
    if (const auto guideline = std::exchange(_guideline, nullptr);
        guideline && guideline->Hide() && release == Release::Apply) {
        PassPressThrough();
    }
}

void AbilityGuidelineSystem::PassPressThrough() const {
    for (InputEntity& input : _inputs) {
        input.updatePlayerInputEvent().Ability = true;
    }
}

void AbilityGuidelineRegistrator::EmbedToEntity(Contexts&, ClientEntity& entity) {
    entity.AddAbilityGuideline({GetView(Object())});
}

void AbilityGuidelineRegistrator::DetachFromEntity(ClientEntity& entity) {
    EntityUtils::SafeRemoveComponent<AbilityGuidelineComponent>(entity);
}

void WeaponAbilityGuidelineRegistrator::EmbedToEntity(Contexts& contexts, ClientEntity& entity) {
    // The weapon can be embedded before the local character exists. Then the process calls Handle,
    // which tries again until TryRegister succeeds and stops it.
    if (CharacterUtils::IsLocalCharacter(contexts, entity) && !TryRegister(contexts)) {
        _registration.Start(contexts, "WeaponAbilityGuidelineRegistrator", *this);
    }
}

ProcessState WeaponAbilityGuidelineRegistrator::Handle(Contexts& contexts, Shared::Entity&, float) {
    if (TryRegister(contexts)) {
        _registration.Stop();
    }
    return ProcessState::Continue;
}

bool WeaponAbilityGuidelineRegistrator::TryRegister(Contexts& contexts) {
    _character = CharacterUtils::GetLocalPlayerClientEntity(contexts);
    if (_character) {
        // Replace, not Add, because the character may already carry a guideline, which then gives
        // way to the weapon's.
        _character->ReplaceAbilityGuideline({GetView(Object())});
    }
    return static_cast<bool>(_character);
}

void WeaponAbilityGuidelineRegistrator::DetachFromEntity(ClientEntity&) {
    // Stopping first keeps a pending registration from adding the guideline after the weapon is
    // gone. The removal goes to the character remembered by TryRegister, not to the weapon entity
    // passed in.
    _registration.Stop();
    if (const Ref<ClientEntity> character = std::exchange(_character, nullptr)) {
        EntityUtils::SafeRemoveComponent<AbilityGuidelineComponent>(*character);
    }
}

} // namespace Qel::Lumo::Client
