/*
 * Fills the view models that show an item's details in the hangar: perk icons in two arrangements,
 * a parameter list, and the weapon panel that embeds that list. The controllers look up their
 * model components once in CustomInit and keep plain pointers to them, so a Sync may only come
 * afterwards. For an owned weapon, the panel takes level and perk levels through
 * UpgradableTraitCompanion, loads the view description found by the weapon's id, and hands the
 * same path to the parameter list. Lists are emptied and filled anew for an item, not patched.
 */
#include "client/lobby/hangar/hangar_item_details.h"

#include "base/numbers.h"
#include "client/core/localization/localization_extensions.h"
#include "client/core/utils/client_utils.h"
#include "client/gui/core/resources_aggregator.h"
#include "client/meta/player_queries.h"
#include "client/screens/item_view_descriptions.h"
#include "meta_model/economy/rentable_item.h"

namespace Qel::Lumo::Client {

int UpgradableTraitCompanion::Level(const Model::UpgradableItem& item) {
    return item.Level();
}

Model::PerkLevels UpgradableTraitCompanion::PerksLevels(const Model::UpgradableItem& item) {
    Model::PerkLevels levels;
    for (const auto& [branch, level] : item.UpgradableTrait().GetPerksLevels()) {
        // The trait counts branches from 1 and the lookups from 0, so branch 3 at perk level 2 is
        // stored as levels[2] = 2.
        levels[branch - 1] = level;
    }
    return levels;
}

void GuiControllerItemSimplePerks::CustomInit() {
    if (!_id.empty()) {
        _parentContainer.SubContainer(_id, Model().ComponentContainer.Value());
    }
    _perksContainer = &SubModel().Container("perksContainer");
    _isActive = &SubModel().Bool("isActive");
}

// Rebuilds the icons by walking the item's levels from 0 up to its current one and asking the
// trait which branch was chosen at each. For an item at level 4 with choices at level 2 (branch 1)
// and level 4 (branch 3), the icons come from perks 0 and 2 and get the keys "0" and "1".
void GuiControllerItemSimplePerks::Sync(const Model::UpgradableItem& item, const IPerkDescriptions& perkDescriptions) {
    _perksContainer->Model.Clear();
    // Reset before the early return below, so an item without perks ends with an empty, inactive
    // list.
    _isActive->Value.Set(false);
    int chosen = 0;
    for (const auto& [branch, level] : UpgradableTraitCompanion::PerksLevels(item)) {
        chosen += level;
    }
    if (chosen < 1) {
        return;
    }
    const std::vector<PerkDescription> perks = perkDescriptions.PerkDescriptions();
    int count = 0;
    // The current level is included, since a choice made at it already counts. Levels without a
    // choice yield no branch and take no key, which keeps the keys consecutive.
    for (int level = 0; level <= item.Level(); ++level) {
        if (const Maybe<int> branch = item.UpgradableTrait().GetUpgradeBranch(level)) {
            const SharedModels entry = ModelComponentDictionaryComponentsContainer::NewItem();
            // The descriptions must hold an entry for each branch chosen; at() throws for an index
            // outside the vector.
            entry->Image("icon", perks.at(static_cast<std::size_t>(*branch - 1)).UnlockedIcon);
            _perksContainer->Model.Add(std::to_string(count++), entry);
            _isActive->Value.Set(true);
        }
    }
}

void GuiControllerUpgradedPerkListComponent::CustomInit() {
    // A default-constructed list has no parent and is not entered anywhere from here; its owner
    // has to place the model.
    if (_parentContainer != nullptr && !_id.empty()) {
        _parentContainer->SubContainer(_id, Model().ComponentContainer.Value());
    }
    _items = &SubModel().Container("items");
}

void GuiControllerUpgradedPerkListComponent::Sync(const Model::Character& character) {
    if (const Maybe<Model::Faction>& faction = character.Faction()) {
        InnerSync(character, *faction);
    }
}

// The faction's perk descriptions number their branches from 0, as the simple list reads them, where an item's
// progressions count from 1.
void GuiControllerUpgradedPerkListComponent::InnerSync(const Model::UpgradableItem& upgradable,
                                                       Model::Faction faction) {
    // The old icons leave the model before the assets they were taken from are released.
    _items->Model.Clear();
    Resources().ReleaseAllAssetHolders();
    int count = 0;
    for (const Model::UpgradableItemPerkProgression& progression :
         upgradable.UpgradableTrait().Description().PerksProgressions) {
        const int perkLevel = upgradable.UpgradableTrait().GetPerkLevel(progression.Branch);
        const auto& perks = Resources()
                                .GetAsset<FactionDescription>(ResourcesPathUtils::MakeFactionPath(faction.Name()),
                                                              ResourcesContextsMap::Lobby)
                                .Value();
        const Sprite icon = perks.GetBranch(progression.Branch - 1).UnlockedIcon;
        // The icon is repeated once per perk level, and count runs on across branches. Perk levels
        // 2, 0 and 1 give three entries, "0" and "1" for the first branch and "2" for the third; a
        // branch at level 0 adds nothing.
        for (int i = 0; i < perkLevel; ++i) {
            const SharedModels entry = ModelComponentDictionaryComponentsContainer::NewItem();
            entry->Image("perkIcon", icon);
            _items->Model.Add(std::to_string(count++), entry);
        }
    }
}

void GuiControllerParamsComponent::CustomInit() {
    if (!_id.empty()) {
        _parentContainer.SubContainer(_id, Model().ComponentContainer.Value());
    }
    _paramsWidget = &SubModel().Container("params");
}

// The rows' view description is given back with them.
void GuiControllerParamsComponent::RemoveAll() {
    _paramsWidget->Model.Clear();
    Resources().ReleaseAllAssetHolders();
}

// Only appends, so the caller has to call RemoveAll first or the previous item's rows stay in the
// list. The rows come from the view description, while their values come from the item's
// description at the given level and perk levels.
void GuiControllerParamsComponent::SyncParams(const Model::UpgradableItemDescriptionTrait& upgradableItemDescription,
                                              const std::string& viewDescriptionPath, int level,
                                              const Model::PerkLevels& perksLevel) {
    const auto holder = Resources().GetAsset<SceneObject>(viewDescriptionPath, ResourcesContextsMap::Lobby);
    const auto* description = holder.Value().Find<ParameterViewDescription>();
    if (description == nullptr) {
        return;
    }
    for (const ParameterView& parameter : description->Parameters) {
        const Maybe<Engine::BundleValue> value = Model::UpgradableItemDescriptionTraitLogic::GetActualValue(
            upgradableItemDescription, level, perksLevel, parameter.CustomParameterKey());
        if (!value) {
            continue;
        }
        const SharedModels row = ModelComponentDictionaryComponentsContainer::NewItem();
        // The caption's translation key is built from the parameter's name: "speed" is looked up
        // as "hangar_param_speed". The same name also serves as the row's key below, so names
        // should be unique within one view description.
        row->Text("name", Localization().GetTranslate("hangar_param_" + parameter.name));
        row->Text("value", GetCustomValueText(parameter, *value));
        // Set for both cases, so the view can tell a row without a unit, whose "unit" text is
        // never filled, from one that has it.
        row->Bool("showUnits", parameter.displayUnits);
        if (parameter.displayUnits) {
            row->Text("unit", Localization().GetTranslate(parameter.localizeKeyUnit));
        }
        _paramsWidget->Model.Add(parameter.name, row);
    }
}

// A parameter is written plainly, without digit groups: 1250000, unlike the amounts of prices and balances.
std::string GuiControllerParamsComponent::GetCustomValueText(const ParameterView& parameterDescription,
                                                             const Engine::BundleValue& value) {
    // If returns a pointer, so this tests the type held and not the value: a stored 0 is still
    // written as a number. All three types go through double, and 2.46 with one decimal place
    // gives 2.5.
    if (value.If<std::int32_t>() || value.If<std::int64_t>() || value.If<double>()) {
        return Format("{0}", Round(value.AsDouble(), parameterDescription.decimalPlaces));
    }
    if (const auto* text = value.If<std::string>()) {
        return *text;
    }
    return value.ToString();
}

void GuiControllerDetailWeaponDescriptionComponent::Inject(DiContainer& container) {
    _playerManager = &container.Resolve<IPlayerManagerHighLevel>();
}

void GuiControllerDetailWeaponDescriptionComponent::CustomInit() {
    ModelsComponentContainer& model = SubModel();
    _weaponName = &model.Text("weaponName");
    _weaponLevel = &model.Text("weaponLevel");
    _gamePlayTypeImage = &model.Image("gamePlayTypeImage");
    _gamePlayType = &model.Text("gamePlayType");
    _description = &model.Text("description");
    _hasDescription = &model.Bool("hasDescription", true);
    // Given this panel's own model as parent, the parameter list appears in it as "paramsWidget".
    // It is created here, before a Sync can use _params.
    _params = &RegistryInnerController(std::make_shared<GuiControllerParamsComponent>("paramsWidget", model));
    _isPremium = &model.Bool("isPremium");
    _isLocked = &model.Bool("isLocked");
    _hasRemoveButton = &model.Bool("hasRemoveButton");
    // The handler reads _currentWeapon at the moment of the click, so it needs no new subscription
    // when another weapon is shown.
    Subscriptions().ListenEvent(model.Clicked("removeButton").OnEvent, [this] {
        OnRemoveClicked.Dispatch(this, GameEventSimpleArg<Maybe<Model::Weapon>>(_currentWeapon));
    });
}

void GuiControllerDetailWeaponDescriptionComponent::Sync(const Model::Weapon& weapon) {
    _currentWeapon = weapon;
    Sync(weapon.Description(), UpgradableTraitCompanion::Level(weapon), UpgradableTraitCompanion::PerksLevels(weapon));
    // Three outcomes follow. A weapon that is not rented gets neither mark and no remove button; a
    // rented one is premium while the player has a rent, and locked otherwise. The two marks are
    // therefore never set together, and the player's rent is only looked up for a rented weapon.
    const bool rented = Model::RentableItemMixin::IsRented(weapon);
    const bool covered = rented && PlayerManagerRentExtensions::HasRent(*_playerManager);
    _isPremium->Value.Set(rented && covered);
    _isLocked->Value.Set(rented && !covered);
    _hasRemoveButton->Value.Set(rented);
}

void GuiControllerDetailWeaponDescriptionComponent::Sync(const Model::WeaponDescription& description, int level,
                                                         const Model::PerkLevels& perksLevel) {
    // Has to precede SyncParams below, which adds to whatever rows are there.
    _params->RemoveAll();
    const std::string& id = description.Id.Value();
    _weaponLevel->Text.Set(std::to_string(level));
    _weaponName->Text.Set(LocalizationExtensions::GetWeaponName(Localization(), id));
    // Must come before GetAsset: released after it, the view description read below would be given
    // back while still in use.
    Resources().ReleaseAllAssetHolders();
    const std::string path = ResourcesPathUtils::MakeWeaponViewDescriptionPath(id);
    const auto holder = Resources().GetAsset<SceneObject>(path, ResourcesContextsMap::Lobby);
    // Get yields a reference, so the weapon's view object is expected to carry this component,
    // whereas SyncParams uses Find on the same object and accepts that its parameter list is
    // absent.
    const auto& view = holder.Value().Get<WeaponViewDescription>();
    _gamePlayTypeImage->Img.Set(view.weaponSpecialization.Icon);
    _gamePlayType->Text.Set(LocalizationExtensions::GetWeaponClass(Localization(), view.Class));
    _description->Text.Set(Localization().GetTranslate(view.DescriptionLocalizationKey));
    _params->SyncParams(description, path, level, perksLevel);
}

void GuiControllerDetailWeaponDescriptionComponent::Sync(const Model::WeaponDescription& description) {
    Sync(description, 1, {});
}

} // namespace Qel::Lumo::Client
