#pragma once

#include "client/battle/hud/number_text.h"
#include "client/battle/hud/shown_value.h"
#include "client/gui/binding/controller_component.h"
#include "ecs_world/fwd.h"

namespace Qel::Lumo::Shared {
class IAbilityUIProcessor;
class ISoundService;
} // namespace Qel::Lumo::Shared

namespace Qel::Lumo::Client {

/// What a weapon's button shows.
struct WeaponButtonState {
    /// Only a reload that keeps the weapon from firing.
    bool isReloading = false;
    bool enabled = true;
    int ammo = 0;
    /// How full the clip is, or how far the reload has come.
    float ammoProgress = 0;
    /// Whole seconds.
    int reloadTime = 0;

    static WeaponButtonState Of(const ClientEntity& weapon);
};

/// One button for each weapon, by the weapon's entity id. A button stays for as long as the panel.
class GuiControllerComponentWeaponsContainer final
    : public GuiControllerComponentBase<ModelComponentDictionaryComponentsContainer> {
public:
    void CreateItem(std::uint32_t id, Sprite sprite, int ammo);
    bool ContainsWeapon(std::uint32_t id) const { return _buttons.contains(id); }
    void UpdateWeapon(std::uint32_t id, const WeaponButtonState& state);
    /// A second click takes back the first.
    bool GetWeaponClickedAndReset(std::uint32_t id);
    void TriggerAnimation(std::uint32_t id) { _buttons.at(id).animation.OnEvent.Dispatch(this); }
    /// The lowest first.
    std::vector<std::uint32_t> Ids() const;

private:
    struct WeaponButton {
        SharedModels model = std::make_shared<ModelsComponentContainer>();
        NumberText ammo{*model, "ammo"};
        NumberText reloadTime{*model, "reloadTime"};
        ShownValue<ModelComponentFloat> ammoProgress{model->Float("ammoProgress")};
        ShownValue<ModelComponentBool> isReloading{model->Bool("state")};
        ShownValue<ModelComponentBool> enabled{model->Bool("enabled")};
        ModelComponentEvent<>& animation = model->Registry<ModelComponentEvent<>>("animation");
        bool wasClicked = false;
    };

    void Inject(DiContainer& container) override;

    ISoundService* _soundService = nullptr;
    std::map<std::uint32_t, WeaponButton> _buttons;
};

/// One ability, in both worlds.
struct AbilityEntities {
    ClientEntity& client;
    ServerEntity& server;
};

/// One button for each ability, by its slot.
class GuiControllerComponentAbilitiesComponent final
    : public GuiControllerComponentBase<ModelComponentDictionaryComponentsContainer> {
public:
    explicit GuiControllerComponentAbilitiesComponent(const ModelComponentBool& abilityGuidelineEnabled);
    ~GuiControllerComponentAbilitiesComponent() override;

    /// Adds, updates and removes buttons, so that there is one for each of these.
    void SyncAbilities(std::span<const AbilityEntities> abilities);
    bool IsActivationDown() const;
    void TriggerAnimation(std::uint32_t slotNumber);
    void TriggerAnimationsForAllAbilities();

private:
    void Inject(DiContainer& container) override;
    std::unique_ptr<IAbilityUIProcessor> CreateProcessor(std::uint32_t slotNumber, const AbilityEntities& ability);

    const ModelComponentBool& _abilityGuidelineEnabled;
    ISoundService* _soundService = nullptr;
    std::map<std::uint32_t, std::unique_ptr<IAbilityUIProcessor>> _processors;
};

} // namespace Qel::Lumo::Client
