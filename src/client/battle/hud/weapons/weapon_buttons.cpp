/*
 * Turns weapon and ability entities into what their buttons show. WeaponButtonState::Of computes a
 * weapon's figures, and UpdateWeapon writes them to a button that CreateItem must have made first.
 * Clicks travel the other way: a subscription flips a flag that GetWeaponClickedAndReset reads and
 * clears. Abilities are kept as one processor per slot, which SyncAbilities creates, updates and
 * drops to match the list it is given.
 */
#include "client/battle/hud/weapons/weapon_buttons.h"

#include "client/battle/hud/weapons/ability_ui_processors.h"
#include "ecs_world/client_context.h"
#include "shared/abilities/ability_components.h"
#include "shared/players/player_components.h"
#include "shared/services/sound_service.h"
#include "shared/weapons/balance_components.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Client {
namespace {

std::uint32_t SlotOf(const AbilityEntities& ability) {
    return ability.client.characterSlotNumber().value;
}

} // namespace

// Take a clip of 10, 4 rounds, an iteration time of 4 and a timeout of 1, so that stepDone is
// 0.75. If the weapon may fire during a reload and gains 2 rounds per iteration, progress is 0.4 +
// 0.2 * 0.75 = 0.55, and reloadTime is 1.8 rounded up to 2. If the reload blocks firing, progress
// is 0.75 and reloadTime is 1.
WeaponButtonState WeaponButtonState::Of(const ClientEntity& weapon) {
    const WeaponBalanceComponent& balance = weapon.weaponBalance();
    const std::uint32_t rounds = weapon.weaponClip().rounds;
    const float timeout = weapon.hasWeaponTimeout() ? weapon.weaponTimeout().value : 0;
    const float stepDone = 1 - InverseLerp(0, balance.reloadIterationTime, timeout);
    const auto shareOfClip = [&balance](std::uint32_t count) {
        return InverseLerp(0, static_cast<float>(balance.clipSize), static_cast<float>(count));
    };

    WeaponButtonState state{.isReloading = weapon.isWeaponClipReloading() && !balance.reloadAllowsShoot,
                            .enabled = !weapon.isDisabledWeapon(),
                            .ammo = static_cast<int>(rounds),
                            .ammoProgress = shareOfClip(rounds)};
    if (balance.reloadAllowsShoot) {
        // The clamp matters at a full clip, where a share of 1 plus the pending step would pass 1.
        state.ammoProgress = Clamp01(state.ammoProgress + shareOfClip(balance.reloadRoundsPerIteration) * stepDone);
    } else if (state.isReloading) {
        state.ammoProgress = stepDone;
    }
    state.reloadTime = CeilToInt((1 - state.ammoProgress) * balance.reloadIterationTime);
    return state;
}

void GuiControllerComponentWeaponsContainer::Inject(DiContainer& container) {
    container.Fill(_soundService);
}

void GuiControllerComponentWeaponsContainer::CreateItem(std::uint32_t id, Sprite sprite, int ammo) {
    WeaponButton& button = _buttons[id];
    button.ammo.Show(ammo);
    button.model->Image("icon", std::move(sprite));
    // The handler keeps a reference to the button, which holds because std::map never moves its
    // elements and no button is erased.
    Subscriptions().ListenEvent(button.model->Clicked("weaponClicked").OnEvent,
                                [&button] { button.wasClicked = !button.wasClicked; });
    // The key is the number of entries so far, so buttons are named 0, 1, 2 in order of creation,
    // not by entity id.
    Model().Model.Add(ToText(Model().Model.Count()), button.model);
}

void GuiControllerComponentWeaponsContainer::UpdateWeapon(std::uint32_t id, const WeaponButtonState& state) {
    WeaponButton& button = _buttons.at(id);
    button.ammo.Show(state.ammo);
    button.ammoProgress.Show(state.ammoProgress);
    // Has to come before isReloading.Show below, which replaces the earlier value that reveals the
    // end of a reload.
    if (button.isReloading.Shown() && !state.isReloading) {
        TriggerAnimation(id);
        _soundService->SendUISoundEvent(UISoundEventTypes::WeaponRecharged);
    }
    button.isReloading.Show(state.isReloading);
    button.enabled.Show(state.enabled);
    if (state.isReloading) {
        button.reloadTime.Show(state.reloadTime);
    }
}

bool GuiControllerComponentWeaponsContainer::GetWeaponClickedAndReset(std::uint32_t id) {
    // An unknown id gives false, since the first test keeps at() from throwing.
    return ContainsWeapon(id) && std::exchange(_buttons.at(id).wasClicked, false);
}

std::vector<std::uint32_t> GuiControllerComponentWeaponsContainer::Ids() const {
    std::vector<std::uint32_t> ids;
    for (const auto& [id, button] : _buttons) {
        ids.push_back(id);
    }
    return ids;
}

GuiControllerComponentAbilitiesComponent::GuiControllerComponentAbilitiesComponent(
    const ModelComponentBool& abilityGuidelineEnabled)
    : _abilityGuidelineEnabled(abilityGuidelineEnabled) {}

// Defined here, where IAbilityUIProcessor is complete: the header only declares it, and unique_ptr
// needs the full type to delete it.
GuiControllerComponentAbilitiesComponent::~GuiControllerComponentAbilitiesComponent() = default;

void GuiControllerComponentAbilitiesComponent::Inject(DiContainer& container) {
    container.Fill(_soundService);
}

void GuiControllerComponentAbilitiesComponent::SyncAbilities(std::span<const AbilityEntities> abilities) {
    for (const AbilityEntities& ability : abilities) {
        const std::uint32_t slot = SlotOf(ability);
        if (!_processors.contains(slot)) {
            _processors.emplace(slot, CreateProcessor(slot, ability));
        }
        _processors.at(slot)->Update(ability.client, ability.server);
    }
    // A slot that no ability has any longer loses its processor and its model entry; an empty list
    // clears them all.
    std::erase_if(_processors, [&](const auto& entry) {
        const bool isGone = std::ranges::count(abilities, entry.first, SlotOf) == 0;
        if (isGone) {
            entry.second->Remove();
            Model().Model.Remove(ToText(entry.first));
        }
        return isGone;
    });
}

std::unique_ptr<IAbilityUIProcessor>
GuiControllerComponentAbilitiesComponent::CreateProcessor(std::uint32_t slotNumber, const AbilityEntities& ability) {
    const IAbilityUIDescription* description = ability.client.abilityDescription().Value->UIDescription();
    auto processor = description
                         ? description->CreateProcessor(slotNumber, ability.client, ability.server, *_soundService)
                         : std::make_unique<SimpleAbilityUIProcessor>(ability.client, *_soundService);
    // A description may supply a processor of another kind, which then gets no joystick and, if it
    // has no container, no model entry.
    if (auto* button = dynamic_cast<BaseAbilityUIProcessor*>(processor.get())) {
        button->InitAbilityJoystick(_abilityGuidelineEnabled);
    }
    if (const auto* shown = dynamic_cast<IEntityWithComponentContainer*>(processor.get())) {
        Model().Model.Add(ToText(slotNumber), shown->Container());
    }
    return processor;
}

bool GuiControllerComponentAbilitiesComponent::IsActivationDown() const {
    return std::ranges::any_of(_processors, [](const auto& entry) { return entry.second->IsActivationDown(); });
}

void GuiControllerComponentAbilitiesComponent::TriggerAnimation(std::uint32_t slotNumber) {
    _processors.at(slotNumber)->OnAbilityReloaded();
}

void GuiControllerComponentAbilitiesComponent::TriggerAnimationsForAllAbilities() {
    for (const auto& [slot, processor] : _processors) {
        processor->OnAbilityReloaded();
    }
}

} // namespace Qel::Lumo::Client
