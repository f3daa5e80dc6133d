/*
 * Fills the hangar's robot and weapon cards from items or descriptions, and runs the lists that
 * hold them. An add method creates a card, registers it, subscribes to its click, enters it in the
 * list's model and only then syncs it, because syncing writes through pointers that CustomInit
 * fills. Clicks travel back from button to card event to list, which may move the selection before
 * telling its owner. The lists mark the current card with raw pointers into their own cards, so
 * these must be reset whenever the cards go.
 */
#include "client/lobby/hangar/hangar_item_cards.h"

#include <algorithm>

#include "client/core/localization/localization_extensions.h"
#include "client/gui/core/resources_aggregator.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/hangar/hangar_item_details.h"
#include "client/lobby/hangar/hangar_view_controller.h"
#include "client/lobby/hangar/meta_view_components.h"
#include "client/meta/player_queries.h"
#include "client/scene/meta_weapon_slot_component.h"
#include "client/screens/item_view_descriptions.h"
#include "meta_model/economy/rentable_item.h"

namespace Qel::Lumo::Client {

// Robot cards

void HangarCharacterCard::Inject(DiContainer& container) {
    _playerManager = &container.Resolve<IPlayerManagerHighLevel>();
}

void HangarCharacterCard::CustomInit() {
    ModelsComponentContainer& model = SubModel();
    _button = &RegistryInnerController(std::make_shared<GuiComponentButton>("button", model));
    // The click sits in its own aggregator, which CustomUninit releases. HandleClick is virtual,
    // so the derived card decides what is dispatched.
    _buttonSubscription.ListenEvent(_button->OnClick, [this] { HandleClick(); });
    _id = &model.Text("id");
    _characterName = &model.Text("characterName");
    _characterLevel = &model.Text("characterLevel");
    _characterGameplayType = &model.Text("gameplayType");
    _characterGameplayTypeIcon = &model.Image("gameplayTypeIcon");
    _firstSpecializationIcon = &model.Image("firstSpecializationIcon");
    _secondSpecializationIcon = &model.Image("secondSpecializationIcon");
    _abilityIcon = &model.Image("abilityIcon");
    _characterIcon = &model.Image("characterIcon");
    _slotsComponent = &model.Container("slots");
    _equipped = &model.Bool("equipped");
    _activeAbilityName = &model.Text("abilityName");
    _activeAbilityShortDescription = &model.Text("activeAbilityShortDescription");
    _activeAbilityLongDescription = &model.Text("activeAbilityLongDescription");
    _description = &model.Text("description");
    // This flag and hasAbilityInfo start as true; an owner changes them through HasDescription()
    // and HasAbilityInfo(), and no Sync touches them.
    _hasDescription = &model.Bool("hasDescription", true);
    _hasAbilityInfo = &model.Bool("hasAbilityInfo", true);
    _passiveAbilityName = &model.Text("passiveAbilityName");
    _passiveAbilityLevel = &model.Text("passiveAbilityLevel");
    _perksController = &RegistryInnerController(std::make_shared<GuiControllerItemSimplePerks>("perks", model));
    _perkListComponent =
        &RegistryInnerController(std::make_shared<GuiControllerUpgradedPerkListComponent>("perkList", model));
    _paramsWidget = &RegistryInnerController(std::make_shared<GuiControllerParamsComponent>("paramsWidget", model));
    _isPremium = &model.Bool("isPremium");
    _isLocked = &model.Bool("isLocked");
    _hasRemoveButton = &model.Bool("hasRemoveButton");
    Subscriptions().ListenEvent(model.Clicked("removeButton").OnEvent, [this] {
        OnRemoveClicked.Dispatch(this, GameEventSimpleArg<Maybe<Model::Character>>(_character));
    });
}

void HangarCharacterCard::CustomUninit() {
    _buttonSubscription.Unsubscribe();
}

// SyncSlots asks only for the three weights handled here, so the exception can reach only other
// callers that pass a different value.
const char* HangarCharacterCard::GetTemplateForWeight(Model::WeaponWeight weight) {
    switch (weight) {
    case Model::WeaponWeight::Light:
        return GuiMap::Widgets::HangarCharacterSlotLight;
    case Model::WeaponWeight::Medium:
        return GuiMap::Widgets::HangarCharacterSlotMedium;
    case Model::WeaponWeight::Heavy:
        return GuiMap::Widgets::HangarCharacterSlotHeavy;
    default:
        throw ArgumentOutOfRangeException(Format("No slot widget for the weight {0}", weight));
    }
}

// The shared overload must run first: it releases the assets held so far and writes level 1, which
// the next line replaces. A robot at level 7 thus gets "1" and then "7". The perk widgets, rent
// marks and remove button are written only by this overload.
void HangarCharacterCard::Sync(const Model::Character& character) {
    _character = character;
    Sync(character.Description(), character.Level(), UpgradableTraitCompanion::PerksLevels(character));
    _characterLevel->Text.Set(std::to_string(character.Level()));
    const auto& perks = Resources()
                            .GetAsset<FactionDescription>(
                                ResourcesPathUtils::MakeFactionPath(character.Description().Faction.Value().Name()),
                                ResourcesContextsMap::Lobby)
                            .Value();
    _perksController->Sync(character, perks);
    _perkListComponent->Sync(character);
    // Rent is looked up only for a rented robot. An owned one gets neither mark, a rented one with
    // running rent gets isPremium, and a rented one without it gets isLocked. The remove button
    // depends on rented alone.
    const bool rented = Model::RentableItemMixin::IsRented(character);
    const bool covered = rented && PlayerManagerRentExtensions::HasRent(*_playerManager);
    _isPremium->Value.Set(rented && covered);
    _isLocked->Value.Set(rented && !covered);
    _hasRemoveButton->Value.Set(rented);
}

void HangarCharacterCard::Sync(const Model::CharacterDescription& description) {
    Sync(description, 1, {});
}

void HangarCharacterCard::Sync(const Model::CharacterDescription& description, int level,
                               const Model::PerkLevels& perks) {
    // Drops the assets of the robot shown before, so a card that is synced repeatedly does not
    // pile them up. It has to precede every GetAsset below, since the references taken there rely
    // on assets that are still held.
    Resources().ReleaseAllAssetHolders();
    _paramsWidget->RemoveAll();
    const std::string& id = description.Id.Value();
    // The level argument reaches only the parameters widget; the Character overload overwrites
    // this text afterwards.
    _characterLevel->Text.Set("1");
    _id->Text.Set(id);
    _characterName->Text.Set(LocalizationExtensions::GetCharacterName(Localization(), id));

    const std::string path = ResourcesPathUtils::MakeCharacterViewDescriptionPath(id);
    // One scene object carries both the character and the ability description, so both are read
    // from this single request.
    const SceneObject& view = Resources().GetAsset<SceneObject>(path, ResourcesContextsMap::Lobby).Value();
    const auto& character = view.Get<ViewCharacterDescription>();
    _characterGameplayType->Text.Set(
        LocalizationExtensions::GetCharacterGamePlayTypeTranslate(Localization(), character.GameplayType));
    _characterIcon->Img.Set(character.CharacterIcon);
    _description->Text.Set(Localization().GetTranslate(character.DescriptionLocalizationKey));

    const auto& gameplayType = Resources().GetGameplayTypeDescription<GameplayTypeDescription>(
        character.GameplayType, ResourcesContextsMap::Lobby);
    const auto& faction =
        Resources()
            .GetAsset<FactionDescription>(ResourcesPathUtils::MakeFactionPath(description.Faction.Value().Name()),
                                          ResourcesContextsMap::Lobby)
            .Value();
    _characterGameplayTypeIcon->Img.Set(gameplayType.GameplayTypeIcon);
    _firstSpecializationIcon->Img.Set(faction.FirstSpecializationIcon);
    _secondSpecializationIcon->Img.Set(faction.SecondSpecializationIcon);

    const auto& ability = view.Get<ViewAbilityDescription>();
    _abilityIcon->Img.Set(ability.Icon);
    _activeAbilityName->Text.Set(Localization().GetTranslate(ability.KeyActiveAbilityName));
    _activeAbilityShortDescription->Text.Set(
        Localization().GetTranslate(ability.KeyActiveAbilityEffectShortDescription));
    _activeAbilityLongDescription->Text.Set(Localization().GetTranslate(ability.KeyActiveAbilityEffectLongDescription));
    _passiveAbilityName->Text.Set(Localization().GetTranslate(ability.KeyPassiveAbilityName));
    _passiveAbilityLevel->Text.Set("1");

    SyncSlots(description);
    _paramsWidget->SyncParams(description, path, level, perks);
}

// Groups the equipment slots by weight and adds one entry per weight in use, in the fixed order
// light, medium, heavy. Slots weighted Light, Heavy, Light give the counts 2, 0, 1, hence entry
// "0" for light with "2" and entry "1" for heavy with "1".
void HangarCharacterCard::SyncSlots(const Model::CharacterDescription& description) {
    constexpr Model::WeaponWeight Weights[] = {Model::WeaponWeight::Light, Model::WeaponWeight::Medium,
                                               Model::WeaponWeight::Heavy};
    int counts[std::size(Weights)] = {};
    // Without clearing, a second Sync would add its entries under keys that are already taken.
    _slotsComponent->Model.Clear();
    for (const Model::CharacterWeaponSlot& slot : description.WeaponSlotsForEquipment) {
        // A slot whose weight is not in the table is left out of the counts.
        if (const auto found = std::ranges::find(Weights, slot.Weight); found != std::end(Weights)) {
            ++counts[found - std::begin(Weights)];
        }
    }
    // Advances only when an entry is added, so the keys stay consecutive even when a weight is
    // skipped.
    int position = 0;
    for (std::size_t i = 0; i < std::size(Weights); ++i) {
        if (counts[i] == 0) {
            continue;
        }
        const SharedModels entry = ModelComponentDictionaryComponentsContainer::NewItem();
        entry->Text("viewDescription", GetTemplateForWeight(Weights[i]));
        entry->Text("slotsCount", std::to_string(counts[i]));
        _slotsComponent->Model.Add(std::to_string(position++), entry);
    }
}

// Weapon cards

void HangarWeaponCard::Inject(DiContainer& container) {
    _playerManager = &container.Resolve<IPlayerManagerHighLevel>();
}

void HangarWeaponCard::CustomInit() {
    ModelsComponentContainer& model = SubModel();
    _button = &RegistryInnerController(std::make_shared<GuiComponentButton>("button", model));
    _buttonSubscription.ListenEvent(_button->OnClick, [this] { HandleClick(); });
    _id = &model.Text("id");
    _hasWeaponState = &model.Bool("hasWeaponState");
    _weaponName = &model.Text("weaponName");
    _level = &model.Text("level");
    _power = &model.Text("power");
    _weaponIcon = &model.Image("weaponIcon");
    _lightComponent = &model.Bool("lightState");
    _mediumComponent = &model.Bool("mediumState");
    _heavyComponent = &model.Bool("heavyState");
    _damage = &model.Text("damageParam");
    _range = &model.Text("rangeParam");
    _fireRate = &model.Text("fireRateParam");
    _reloadTime = &model.Text("reloadParam");
    _ammoCapacity = &model.Text("ammoParam");
    _equippedComponent = &model.Bool("equipped");
    _isPremium = &model.Bool("isPremium");
    _isLocked = &model.Bool("isLocked");
    _equipAnimation = &model.RichAnimation("equipHighlight");
}

void HangarWeaponCard::CustomUninit() {
    _buttonSubscription.Unsubscribe();
}

// A card is built with an item identifier or a slot number, never both, so at most one of the two
// events goes out. A slot card reports its click even while it is empty, which lets the owner
// react to an empty slot.
void HangarWeaponCard::HandleClick() {
    RaiseItemClick();
    if (Slot) {
        OnClickSlot.Dispatch(this, GameEventSimpleArg<Model::SlotNumber>(*Slot));
    }
}

// The description overload fills everything but the rent marks. These follow the same rule as on
// the robot card: rented and covered is premium, rented and not covered is locked, owned is
// neither.
void HangarWeaponCard::ToHasWeaponState(const Model::Weapon& weapon) {
    ToHasWeaponState(weapon.Description(), weapon.Level());
    const bool rented = Model::RentableItemMixin::IsRented(weapon);
    const bool covered = rented && PlayerManagerRentExtensions::HasRent(*_playerManager);
    _isPremium->Value.Set(rented && covered);
    _isLocked->Value.Set(rented && !covered);
}

// The view descriptions stay loaded until the card ends, since a card of a list shows one weapon all its life.
void HangarWeaponCard::ToHasWeaponState(const Model::WeaponDescription& weaponDescription, int level) {
    const std::string& id = weaponDescription.Id.Value();
    _id->Text.Set(id);
    _power->Text.Set(std::to_string(weaponDescription.Power));
    _weaponName->Text.Set(LocalizationExtensions::GetWeaponName(Localization(), id));
    SyncTypeSlotWidget(weaponDescription.Weight);
    const SceneObject& view =
        Resources()
            .GetAsset<SceneObject>(ResourcesPathUtils::MakeWeaponViewDescriptionPath(id), ResourcesContextsMap::Lobby)
            .Value();
    _weaponIcon->Img.Set(view.Get<WeaponViewDescription>().WeaponIcon);
    // A parameter the description lacks reads as 0, so a weapon with a MaxRange of 300 and no
    // MinRange shows "0-300". Damage and power are plain fields and do not pass through here.
    const auto parameter = [&weaponDescription](int attribute) {
        return weaponDescription.TryGetCustomParameter(attribute).GetOrElse(Engine::BundleValue(0)).AsInt();
    };
    _damage->Text.Set(std::to_string(weaponDescription.Damage));
    _range->Text.Set(Format("{0}-{1}", parameter(Model::WeaponDescription::MinRange),
                            parameter(Model::WeaponDescription::MaxRange)));
    _fireRate->Text.Set(std::to_string(parameter(Model::WeaponDescription::FireRate)));
    _reloadTime->Text.Set(std::to_string(parameter(Model::WeaponDescription::ReloadTime)));
    _ammoCapacity->Text.Set(std::to_string(parameter(Model::WeaponDescription::AmmoCapacity)));
    _level->Text.Set(std::to_string(level));
    // Undoes an earlier ToEmptySlotState. Being set last, it turns on only after the texts and the
    // icon belong to this weapon.
    _hasWeaponState->Value.Set(true);
}

// Sets all three flags on every call, so the mark of a previous weight cannot linger. At most one
// ends up true.
void HangarWeaponCard::SyncTypeSlotWidget(Model::WeaponWeight weight) {
    _lightComponent->Value.Set(weight == Model::WeaponWeight::Light);
    _mediumComponent->Value.Set(weight == Model::WeaponWeight::Medium);
    _heavyComponent->Value.Set(weight == Model::WeaponWeight::Heavy);
}

void HangarWeaponCard::PlayEquipAnimation() {
    Processes().Register(_equipAnimation->Play());
}

// Robot lists

template <class TIdentifier>
void GuiControllerHangarCharactersDashboard<TIdentifier>::Select(const TIdentifier& characterId) {
    // Selecting the current card again sends no event, so repeated clicks on it stay silent.
    if (_selectedCharacter != nullptr && _selectedCharacter->IdItem == characterId) {
        return;
    }
    // The old card is unmarked and forgotten before the lookup. If CardOf throws, the list is left
    // with no selection and no event is sent.
    if (_selectedCharacter != nullptr) {
        _selectedCharacter->SetSelected(false);
        _selectedCharacter = nullptr;
    }
    _selectedCharacter = &CardOf(characterId);
    _selectedCharacter->SetSelected(true);
    OnSelectCharacter.Dispatch(this, GameEventSimpleArg<TIdentifier>(_selectedCharacter->IdItem));
}

// The identifier is stored before the early return and before the lookup, while the event goes out
// only when the mark moves to another card. The weapon list differs: its SetEquipped dispatches on
// every call.
template <class TIdentifier>
void GuiControllerHangarCharactersDashboard<TIdentifier>::SetEquipped(const TIdentifier& characterId) {
    _equippedCharacterId = characterId;
    if (_equippedCharacter != nullptr && _equippedCharacter->IdItem == characterId) {
        return;
    }
    if (_equippedCharacter != nullptr) {
        _equippedCharacter->SetEquipped(false);
        _equippedCharacter = nullptr;
    }
    _equippedCharacter = &CardOf(characterId);
    _equippedCharacter->SetEquipped(true);
    OnChangeEquippedCharacter.Dispatch(this, GameEventSimpleArg<TIdentifier>(characterId));
}

template <class TIdentifier>
Maybe<TIdentifier> GuiControllerHangarCharactersDashboard<TIdentifier>::SelectedCharacterId() const {
    return _selectedCharacter != nullptr ? Maybe<TIdentifier>(_selectedCharacter->IdItem) : Maybe<TIdentifier>();
}

// The duplicate check comes before anything is registered, so a throw leaves the list as it was.
// Registration comes before the card's model is entered in the list, and the returned card is
// ready for Sync.
template <class TIdentifier>
auto GuiControllerHangarCharactersDashboard<TIdentifier>::AddCard(const TIdentifier& id) -> Card& {
    const std::string key = CardKeyOf(id);
    if (_characters.Find(key) != nullptr) {
        throw ArgumentException(Format("The list has a card for {0} already", key));
    }
    auto card = std::make_shared<Card>(id);
    this->RegistryInnerController(card);
    _subscriber.ListenEvent(card->OnClick,
                            [this](const GameEventSimpleArg<Card*>& args) { HandleClickCharacter(args); });
    this->Model().Model.Add(key, card->Model().ComponentContainer.Value());
    return *_characters.Add(key, card);
}

// Cards are uninitialised while the map still holds them. The selected and equipped pointers are
// cleared along with the map because they point to its cards; the equipped identifier is kept.
template <class TIdentifier>
void GuiControllerHangarCharactersDashboard<TIdentifier>::CustomUninit() {
    for (const auto& [key, card] : _characters) {
        card->Uninit();
    }
    _subscriber.Unsubscribe();
    _characters.clear();
    _selectedCharacter = nullptr;
    _equippedCharacter = nullptr;
}

// The member functions are defined in this source file, so other files can link only against the
// identifier types instantiated here. A list for another type needs its own line.
template class GuiControllerHangarCharactersDashboard<Engine::ItemId>;
template class GuiControllerHangarCharactersDashboard<Model::BlueprintId>;

void GuiControllerHangarCharactersDashboardItemIdentifier::AddCharacter(const Model::Character& character) {
    AddCard(character.Id()).Sync(character);
}

void GuiControllerHangarCharactersDashboardDescriptionIdentifier::AddCharacter(
    const Model::CharacterDescription& character) {
    AddCard(character.Id).Sync(character);
}

// Weapon lists

template <class TIdentifier>
void GuiControllerHangarWeaponsDashboard<TIdentifier>::Inject(DiContainer& container) {
    // TryResolve allows for a missing hangar service, so HangarService may be null and SetupSlots
    // checks it before use.
    HangarService = container.TryResolve<IHangarViewService>();
}

template <class TIdentifier>
void GuiControllerHangarWeaponsDashboard<TIdentifier>::Select(const TIdentifier& id) {
    // With selecting switched off this returns before any lookup, so an unknown identifier throws
    // only while selecting is on.
    if (!_selectPossible || (_selectedItem != nullptr && _selectedItem->Id == id)) {
        return;
    }
    if (_selectedItem != nullptr) {
        _selectedItem->ChangeSelect(false);
        _selectedItem = nullptr;
    }
    // Only cards made by AddWeaponCard are in this map; slot cards cannot be selected.
    _selectedItem = _weaponItems.at(CardKeyOf(id)).get();
    _selectedItem->ChangeSelect(true);
    OnSelectWeapon.Dispatch(this, GameEventSimpleArg<TIdentifier>(id));
}

// Compares every card's key with the new one, so no pointer to the equipped card is needed. An
// identifier without a card does not throw: it is stored, all marks go off and the event is still
// sent.
template <class TIdentifier>
void GuiControllerHangarWeaponsDashboard<TIdentifier>::SetEquipped(const TIdentifier& weaponId) {
    _equippedWeaponId = weaponId;
    const std::string equipped = CardKeyOf(weaponId);
    for (const auto& [key, card] : _weaponItems) {
        card->ChangeEquipped(key == equipped);
    }
    OnChangeEquippedWeapon.Dispatch(this, GameEventSimpleArg<TIdentifier>(weaponId));
}

template <class TIdentifier>
Maybe<TIdentifier> GuiControllerHangarWeaponsDashboard<TIdentifier>::SelectedWeaponId() const {
    return _selectedItem != nullptr ? _selectedItem->Id : Maybe<TIdentifier>();
}

template <class TIdentifier>
auto GuiControllerHangarWeaponsDashboard<TIdentifier>::AddWeaponCard(const TIdentifier& id) -> Card& {
    const std::string key = CardKeyOf(id);
    if (_weaponItems.Find(key) != nullptr) {
        throw ArgumentException(Format("The list has a card for {0} already", key));
    }
    auto card = std::make_shared<Card>(id);
    this->RegistryInnerController(card);
    WeaponOrder.push_back(id);
    Subscriber.ListenEvent(card->OnClickItem,
                           [this](const GameEventSimpleArg<TIdentifier>& args) { HandleWeaponClick(args); });
    this->Model().Model.Add(key, card->Model().ComponentContainer.Value());
    return *_weaponItems.Add(key, card);
}

// The click is passed on even when Select does nothing. When the selection does move, the owner
// hears OnSelectWeapon before OnClickWeapon.
template <class TIdentifier>
void GuiControllerHangarWeaponsDashboard<TIdentifier>::HandleWeaponClick(const GameEventSimpleArg<TIdentifier>& args) {
    Select(args.Value);
    OnClickWeapon.Dispatch(this, args);
}

// Subscriptions go first, then each card is removed as an inner controller while the containers
// still keep it alive, and only then are the containers emptied. The selected pointer is reset
// because its card is gone. The equipped identifier survives, and Subscriber is used again by
// SetupSlots.
template <class TIdentifier>
void GuiControllerHangarWeaponsDashboard<TIdentifier>::Clear() {
    Subscriber.Unsubscribe();
    for (const auto& [key, card] : _weaponItems) {
        this->RemoveInnerController(*card);
    }
    for (const auto& card : SlotCards) {
        this->RemoveInnerController(*card);
    }
    _weaponItems.clear();
    SlotCards.clear();
    WeaponOrder.clear();
    this->Model().Model.Clear();
    _selectedItem = nullptr;
}

// Walks both kinds of card, so it works whether the list was filled with weapons or with slots.
template <class TIdentifier>
void GuiControllerHangarWeaponsDashboard<TIdentifier>::CustomUninit() {
    for (const auto& [key, card] : _weaponItems) {
        card->Uninit();
    }
    for (const auto& card : SlotCards) {
        card->Uninit();
    }
    Subscriber.Unsubscribe();
    WeaponOrder.clear();
    _selectedItem = nullptr;
}

template class GuiControllerHangarWeaponsDashboard<Engine::ItemId>;
template class GuiControllerHangarWeaponsDashboard<Model::BlueprintId>;

// Resets only the order, not the cards, so a weapon that already has a card makes AddWeaponCard
// throw.
void GuiControllerHangarWeaponsDashboardItemIdentifier::AddWeapons(const std::vector<Model::Weapon>& weapons) {
    WeaponOrder.clear();
    for (const Model::Weapon& weapon : weapons) {
        AddWeaponCard(weapon.Id()).ToHasWeaponState(weapon);
    }
}

// The largest int32 stands in for a missing slot, which sorts it behind every slot the model does
// place.
int GuiControllerHangarWeaponsDashboardItemIdentifier::GetUiOrder(const MetaViewEntity& characterView,
                                                                  const Model::CharacterWeaponSlot& weaponSlot) {
    const MetaWeaponSlotComponent* slot = MetaViewExtensions::TryGetWeaponSlot(characterView, weaponSlot.Number);
    return slot != nullptr ? slot->uiCharacterWeaponsOrder : std::numeric_limits<std::int32_t>::max();
}

// Rebuilds all slot cards from scratch: it finds the robot's 3D entity, sorts the current and
// previous slots by the same rule, clears the list, then makes one card per slot, filled or empty.
void GuiControllerHangarWeaponsDashboardItemIdentifier::SetupSlots(Model::SlotNumber characterSlot,
                                                                   const SlotWeapons& slots,
                                                                   const SlotWeapons& lastSlots) {
    // Without a robot on the slot in 3D the slots keep the robot's own order.
    const MetaViewEntity* view = nullptr;
    if (HangarService != nullptr) {
        for (const auto& [slot, entity] : HangarService->Entities()) {
            if (slot == characterSlot) {
                view = entity;
            }
        }
    }
    // Takes the list by value, so the caller's vectors keep their order.
    const auto ordered = [view](SlotWeapons weapons) {
        std::ranges::stable_sort(weapons, [view](const auto& left, const auto& right) {
            const auto order = [view](const Model::CharacterWeaponSlot& slot) {
                // Sorts by place in the model, then by slot index. Slots 0, 1, 2 with places 2, 0,
                // 0 come out as 1, 2, 0. Without a view every place is 0 and the index alone
                // decides.
                return std::pair(view != nullptr ? GetUiOrder(*view, slot) : 0, slot.Number.Index());
            };
            return order(left.first) < order(right.first);
        });
        return weapons;
    };
    // Sorting both lists alike makes position i mean the same slot in each, as long as both hold
    // the same slots; the animation check below relies on that.
    const SlotWeapons current = ordered(slots);
    const SlotWeapons previous = ordered(lastSlots);
    Clear();
    // Clear belongs to the base class and does not know this map, whose raw pointers refer to the
    // cards just dropped.
    _slotItemsMap.clear();
    for (std::size_t i = 0; i < current.size(); ++i) {
        const auto& [slot, weapon] = current[i];
        // Built from the slot number, so the card has Slot but no Id and reports clicks through
        // OnClickSlot.
        auto card = std::make_shared<Card>(slot.Number);
        RegistryInnerController(card);
        SlotCards.push_back(card);
        if (weapon) {
            card->ToHasWeaponState(*weapon);
            // Only filled slots enter the order and the slot map: three slots with an empty middle
            // one give three cards but two entries in each.
            WeaponOrder.push_back(weapon->Id());
            _slotItemsMap.emplace_back(slot.Number, card.get());
        } else {
            card->ToEmptySlotState();
        }
        Subscriber.ListenEvent(card->OnClickSlot,
                               [this](const GameEventSimpleArg<Model::SlotNumber>& args) { HandleSlotClick(args); });
        Model().Model.Add(slot.Number.ToString(), card->Model().ComponentContainer.Value());
        // A position beyond the previous list counts as empty. The conditional yields a temporary,
        // which the const reference keeps alive to the end of the iteration.
        const Maybe<Model::Weapon>& before = i < previous.size() ? previous[i].second : Maybe<Model::Weapon>();
        // Plays only when one weapon replaces another. Going from A to B animates; from A to A,
        // from empty to B, or from A to empty does not.
        if (weapon && before && !(weapon->Id() == before->Id())) {
            card->PlayEquipAnimation();
        }
    }
}

void GuiControllerHangarWeaponsDashboardBlueprintIdentifier::AddWeapons(
    const std::vector<std::shared_ptr<const Model::WeaponDescription>>& weapons) {
    // As in the list of owned weapons, the order starts anew while existing cards stay, so each
    // description may be added only once.
    WeaponOrder.clear();
    for (const auto& weapon : weapons) {
        // A description has no level of its own, so 1 is passed; this overload leaves the rent
        // marks untouched.
        AddWeaponCard(weapon->Id).ToHasWeaponState(*weapon, 1);
    }
}

} // namespace Qel::Lumo::Client
