#pragma once

#include "client/gui/binding/controller_component.h"
#include "meta_model/items/descriptions.h"
#include "meta_model/items/perk_levels.h"
#include "meta_model/items/weapon.h"

namespace Qel::Lumo::Client {

class IPerkDescriptions;
class IPlayerManagerHighLevel;
struct ParameterView;

/// The level and perk levels of an owned item in the form that the lookups of attributes take.
namespace UpgradableTraitCompanion {
int Level(const Model::UpgradableItem& item);
/// Keyed by branch - 1.
Model::PerkLevels PerksLevels(const Model::UpgradableItem& item);
} // namespace UpgradableTraitCompanion

/// A robot's perk choices as icons, one a choice, in the order of the levels at which they were made.
class GuiControllerItemSimplePerks final : public GuiControllerSubComponent {
public:
    GuiControllerItemSimplePerks(std::string id, ModelsComponentContainer& parentContainer)
        : _id(std::move(id)), _parentContainer(parentContainer) {}

    void Sync(const Model::UpgradableItem& item, const IPerkDescriptions& perkDescriptions);

private:
    void CustomInit() override;

    std::string _id;
    ModelsComponentContainer& _parentContainer;
    ModelComponentDictionaryComponentsContainer* _perksContainer = nullptr;
    ModelComponentBool* _isActive = nullptr;
};

/// A robot's perks branch by branch, as many icons for a branch as its perk level.
class GuiControllerUpgradedPerkListComponent final : public GuiControllerSubComponent {
public:
    GuiControllerUpgradedPerkListComponent() = default;
    GuiControllerUpgradedPerkListComponent(std::string id, ModelsComponentContainer& parentContainer)
        : _id(std::move(id)), _parentContainer(&parentContainer) {}

    /// Nothing for a robot without a faction.
    void Sync(const Model::Character& character);

private:
    void CustomInit() override;
    void InnerSync(const Model::UpgradableItem& upgradable, Model::Faction faction);

    std::string _id;
    ModelsComponentContainer* _parentContainer = nullptr;
    ModelComponentDictionaryComponentsContainer* _items = nullptr;
};

/// The list of an item's parameters (damage, speed and the like) at a level and perk levels, in the order its view
/// description lists them, each with its caption and, if it has one, its unit.
class GuiControllerParamsComponent final : public GuiControllerSubComponent {
public:
    /// With an id, the list enters itself in the parent model under it when it starts.
    GuiControllerParamsComponent(std::string id, ModelsComponentContainer& parentContainer)
        : _id(std::move(id)), _parentContainer(parentContainer) {}

    /// Adds the rows; a view description without a parameter list adds none, and a parameter without a value at that
    /// level is left out.
    void SyncParams(const Model::UpgradableItemDescriptionTrait& upgradableItemDescription,
                    const std::string& viewDescriptionPath, int level, const Model::PerkLevels& perksLevel);
    void RemoveAll();

    /// A number is cut to the view's decimal places, halves to the even digit; a text is shown as it is.
    static std::string GetCustomValueText(const ParameterView& parameterDescription, const Engine::BundleValue& value);

private:
    void CustomInit() override;

    std::string _id;
    ModelsComponentContainer& _parentContainer;
    ModelComponentDictionaryComponentsContainer* _paramsWidget = nullptr;
};

/// The detail of one weapon: its name, level, class, description, parameters, and whether it is rented with a way to
/// get rid of it. The previews of weapons the player does not own leave the rent marks of the last owned one.
class GuiControllerDetailWeaponDescriptionComponent final : public GuiControllerSubComponent {
public:
    void Sync(const Model::Weapon& weapon);
    void Sync(const Model::WeaponDescription& description, int level, const Model::PerkLevels& perksLevel);
    /// At the first level, without perks.
    void Sync(const Model::WeaponDescription& description);
    void SetRemoveButtonState(bool isAvailable) { _hasRemoveButton->Value.Set(isAvailable); }

    const Maybe<Model::Weapon>& CurrentWeapon() const { return _currentWeapon; }
    ModelComponentBool& HasDescription() const { return *_hasDescription; }

    /// Carries the last owned weapon shown, if any.
    GameEvent<GameEventSimpleArg<Maybe<Model::Weapon>>> OnRemoveClicked;

private:
    void Inject(DiContainer& container) override;
    void CustomInit() override;

    IPlayerManagerHighLevel* _playerManager = nullptr;
    Maybe<Model::Weapon> _currentWeapon;
    GuiControllerParamsComponent* _params = nullptr;
    ModelComponentText* _weaponName = nullptr;
    ModelComponentText* _weaponLevel = nullptr;
    ModelComponentImage* _gamePlayTypeImage = nullptr;
    ModelComponentText* _gamePlayType = nullptr;
    ModelComponentText* _description = nullptr;
    ModelComponentBool* _hasDescription = nullptr;
    ModelComponentBool* _isPremium = nullptr;
    ModelComponentBool* _isLocked = nullptr;
    ModelComponentBool* _hasRemoveButton = nullptr;
};

} // namespace Qel::Lumo::Client
