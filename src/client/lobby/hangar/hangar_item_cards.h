#pragma once

#include <vector>

#include "base/ordered_map.h"
#include "client/gui/binding/button.h"
#include "meta_model/items/character.h"
#include "meta_model/items/perk_levels.h"
#include "meta_model/items/weapon.h"

namespace Qel::Lumo::Client {

class GuiControllerItemSimplePerks;
class GuiControllerParamsComponent;
class GuiControllerUpgradedPerkListComponent;
class IHangarViewService;
class IPlayerManagerHighLevel;
class MetaViewEntity;

// The robot and weapon cards of the hangar and the armory, and the lists that hold them. A card shows what its owner
// hands it and reports clicks; a list keeps its cards by an identifier (an owned item's id, or a description's),
// marks the selected and the equipped one, and tells when either moves. The screens' states fill and order them.

/// The text under which a list keeps an identifier's card.
template <class TIdentifier>
std::string CardKeyOf(const TIdentifier& id) {
    return id.ToString();
}

/// What every robot card shows: name, level, role, icons, the weapon slots by weight, the ability, description,
/// parameters and rent state.
class HangarCharacterCard : public GuiControllerSubComponent {
public:
    void SetSelected(bool selected) { _button->SetSelect(selected); }
    void SetEquipped(bool equipped) { _equipped->Value.Set(equipped); }
    /// An owned robot at its level and perks, with its rent state.
    void Sync(const Model::Character& character);
    /// A preview at the first level, without perks.
    void Sync(const Model::CharacterDescription& description);
    void Sync(const Model::CharacterDescription& description, int level, const Model::PerkLevels& perks);

    ModelComponentBool& HasDescription() const { return *_hasDescription; }
    ModelComponentBool& HasAbilityInfo() const { return *_hasAbilityInfo; }
    /// The template of a weight's slot widget.
    static const char* GetTemplateForWeight(Model::WeaponWeight weight);

    /// Carries the robot of the last `Sync(Character)`, if any.
    GameEvent<GameEventSimpleArg<Maybe<Model::Character>>> OnRemoveClicked;

protected:
    virtual void HandleClick() = 0;

private:
    void Inject(DiContainer& container) override;
    void CustomInit() override;
    void CustomUninit() override;
    void SyncSlots(const Model::CharacterDescription& description);

    IPlayerManagerHighLevel* _playerManager = nullptr;
    Maybe<Model::Character> _character;
    GuiComponentButton* _button = nullptr;
    GuiControllerParamsComponent* _paramsWidget = nullptr;
    GuiControllerItemSimplePerks* _perksController = nullptr;
    GuiControllerUpgradedPerkListComponent* _perkListComponent = nullptr;
    SubscribeAggregator _buttonSubscription;
    ModelComponentText* _id = nullptr;
    ModelComponentText* _characterName = nullptr;
    ModelComponentText* _characterLevel = nullptr;
    ModelComponentText* _characterGameplayType = nullptr;
    ModelComponentImage* _characterGameplayTypeIcon = nullptr;
    ModelComponentImage* _firstSpecializationIcon = nullptr;
    ModelComponentImage* _secondSpecializationIcon = nullptr;
    ModelComponentImage* _abilityIcon = nullptr;
    ModelComponentImage* _characterIcon = nullptr;
    ModelComponentDictionaryComponentsContainer* _slotsComponent = nullptr;
    ModelComponentBool* _equipped = nullptr;
    ModelComponentText* _activeAbilityName = nullptr;
    ModelComponentText* _activeAbilityShortDescription = nullptr;
    ModelComponentText* _activeAbilityLongDescription = nullptr;
    ModelComponentText* _description = nullptr;
    ModelComponentBool* _hasDescription = nullptr;
    ModelComponentBool* _hasAbilityInfo = nullptr;
    ModelComponentText* _passiveAbilityName = nullptr;
    ModelComponentText* _passiveAbilityLevel = nullptr;
    ModelComponentBool* _isPremium = nullptr;
    ModelComponentBool* _isLocked = nullptr;
    ModelComponentBool* _hasRemoveButton = nullptr;
};

/// A robot card that knows under which identifier its list keeps it.
template <class TIdentifier>
class GuiControllerHangarCharacter final : public HangarCharacterCard {
public:
    GuiControllerHangarCharacter() = default;
    explicit GuiControllerHangarCharacter(TIdentifier id) : IdItem(std::move(id)) {}

    const TIdentifier IdItem;
    /// Carries the card itself.
    GameEvent<GameEventSimpleArg<GuiControllerHangarCharacter*>> OnClick;

private:
    void HandleClick() override { OnClick.Dispatch(this, GameEventSimpleArg<GuiControllerHangarCharacter*>(this)); }
};

/// What every weapon card shows: name, level, power, icon, weight and five parameters, or an empty slot.
class HangarWeaponCard : public GuiControllerSubComponent {
public:
    void ChangeSelect(bool select) { _button->SetSelect(select); }
    void ChangeEquipped(bool equipped) { _equippedComponent->Value.Set(equipped); }
    /// Keeps the texts and marks of the last weapon shown.
    void ToEmptySlotState() { _hasWeaponState->Value.Set(false); }
    /// An owned weapon at its level, with its rent state.
    void ToHasWeaponState(const Model::Weapon& weapon);
    void ToHasWeaponState(const Model::WeaponDescription& weaponDescription, int level);
    void SyncTypeSlotWidget(Model::WeaponWeight weight);
    /// Does not wait for it.
    void PlayEquipAnimation();

    /// For the cards of a robot's slots.
    const Maybe<Model::SlotNumber> Slot;
    GameEvent<GameEventSimpleArg<Model::SlotNumber>> OnClickSlot;

protected:
    HangarWeaponCard() = default;
    explicit HangarWeaponCard(Model::SlotNumber slot) : Slot(slot) {}

    virtual void RaiseItemClick() = 0;

private:
    void Inject(DiContainer& container) override;
    void CustomInit() override;
    void CustomUninit() override;
    void HandleClick();

    IPlayerManagerHighLevel* _playerManager = nullptr;
    GuiComponentButton* _button = nullptr;
    SubscribeAggregator _buttonSubscription;
    ModelComponentText* _id = nullptr;
    ModelComponentBool* _hasWeaponState = nullptr;
    ModelComponentText* _weaponName = nullptr;
    ModelComponentText* _level = nullptr;
    ModelComponentText* _power = nullptr;
    ModelComponentImage* _weaponIcon = nullptr;
    ModelComponentBool* _lightComponent = nullptr;
    ModelComponentBool* _mediumComponent = nullptr;
    ModelComponentBool* _heavyComponent = nullptr;
    ModelComponentText* _damage = nullptr;
    ModelComponentText* _range = nullptr;
    ModelComponentText* _fireRate = nullptr;
    ModelComponentText* _reloadTime = nullptr;
    ModelComponentText* _ammoCapacity = nullptr;
    ModelComponentBool* _equippedComponent = nullptr;
    ModelComponentBool* _isPremium = nullptr;
    ModelComponentBool* _isLocked = nullptr;
    ModelComponentRichAnimation* _equipAnimation = nullptr;
};

/// A weapon card made for a weapon's identifier, or for a slot of a robot.
template <class TIdentifier>
class GuiControllerHangarWeaponItem final : public HangarWeaponCard {
public:
    GuiControllerHangarWeaponItem() = default;
    explicit GuiControllerHangarWeaponItem(TIdentifier id) : Id(std::move(id)) {}
    explicit GuiControllerHangarWeaponItem(Model::SlotNumber slot) : HangarWeaponCard(slot) {}

    const Maybe<TIdentifier> Id;
    GameEvent<GameEventSimpleArg<TIdentifier>> OnClickItem;

private:
    void RaiseItemClick() override {
        if (Id) {
            OnClickItem.Dispatch(this, GameEventSimpleArg<TIdentifier>(*Id));
        }
    }
};

/// The robot cards of a list, one selected and one equipped at most; clicking selects, only the owner equips.
template <class TIdentifier>
class GuiControllerHangarCharactersDashboard
    : public GuiControllerComponentBaseWithInnerControllers<ModelComponentDictionaryComponentsContainer> {
public:
    using Card = GuiControllerHangarCharacter<TIdentifier>;

    /// Nothing happens for the identifier already selected. Throws for one without a card.
    void Select(const TIdentifier& characterId);
    void SetEquipped(const TIdentifier& characterId);
    Maybe<TIdentifier> SelectedCharacterId() const;
    const Maybe<TIdentifier>& EquippedCharacterId() const { return _equippedCharacterId; }
    const OrderedMap<std::string, std::shared_ptr<Card>>& Characters() const { return _characters; }

    GameEvent<GameEventSimpleArg<TIdentifier>> OnSelectCharacter;
    GameEvent<GameEventSimpleArg<TIdentifier>> OnChangeEquippedCharacter;

protected:
    /// A new card under the identifier, registered, listed and clicked through to `Select`.
    Card& AddCard(const TIdentifier& id);
    void HandleClickCharacter(const GameEventSimpleArg<Card*>& args) { Select(args.Value->IdItem); }

private:
    void CustomUninit() override;
    Card& CardOf(const TIdentifier& id) const { return *_characters.at(CardKeyOf(id)); }

    OrderedMap<std::string, std::shared_ptr<Card>> _characters;
    SubscribeAggregator _subscriber;
    Card* _selectedCharacter = nullptr;
    Card* _equippedCharacter = nullptr;
    Maybe<TIdentifier> _equippedCharacterId;
};

/// The player's robots.
class GuiControllerHangarCharactersDashboardItemIdentifier final
    : public GuiControllerHangarCharactersDashboard<Engine::ItemId> {
public:
    void AddCharacter(const Model::Character& character);
};

/// Robots of the configuration.
class GuiControllerHangarCharactersDashboardDescriptionIdentifier final
    : public GuiControllerHangarCharactersDashboard<Model::BlueprintId> {
public:
    void AddCharacter(const Model::CharacterDescription& character);
};

/// The weapon cards of a list, or a robot's slot cards. Selecting is off until the owner switches it on.
template <class TIdentifier>
class GuiControllerHangarWeaponsDashboard
    : public GuiControllerComponentBaseWithInnerControllers<ModelComponentDictionaryComponentsContainer> {
public:
    using Card = GuiControllerHangarWeaponItem<TIdentifier>;

    void ChangeActiveSelectInput(bool selectPossible) { _selectPossible = selectPossible; }
    /// Throws for an identifier without a card.
    void Select(const TIdentifier& id);
    /// Marks only that weapon's card, and tells so even when nothing changed.
    void SetEquipped(const TIdentifier& weaponId);
    Maybe<TIdentifier> SelectedWeaponId() const;
    const Maybe<TIdentifier>& EquippedWeaponId() const { return _equippedWeaponId; }
    const std::vector<TIdentifier>& OrderedWeapons() const { return WeaponOrder; }
    const OrderedMap<std::string, std::shared_ptr<Card>>& WeaponItems() const { return _weaponItems; }

    GameEvent<GameEventSimpleArg<TIdentifier>> OnClickWeapon;
    GameEvent<GameEventSimpleArg<Model::SlotNumber>> OnClickSlot;
    GameEvent<GameEventSimpleArg<TIdentifier>> OnSelectWeapon;
    GameEvent<GameEventSimpleArg<TIdentifier>> OnChangeEquippedWeapon;

protected:
    /// A new weapon card, registered, listed under the identifier and appended to the order.
    Card& AddWeaponCard(const TIdentifier& id);
    /// Removes every card and entry.
    void Clear();
    void HandleWeaponClick(const GameEventSimpleArg<TIdentifier>& args);
    void HandleSlotClick(const GameEventSimpleArg<Model::SlotNumber>& args) { OnClickSlot.Dispatch(this, args); }

    std::vector<TIdentifier> WeaponOrder;
    SubscribeAggregator Subscriber;
    std::vector<std::shared_ptr<Card>> SlotCards;

private:
    void Inject(DiContainer& container) override;
    void CustomUninit() override;

protected:
    IHangarViewService* HangarService = nullptr;

private:
    OrderedMap<std::string, std::shared_ptr<Card>> _weaponItems;
    Card* _selectedItem = nullptr;
    bool _selectPossible = false;
    Maybe<TIdentifier> _equippedWeaponId;
};

/// The player's weapons, or the slots of one of the player's robots.
class GuiControllerHangarWeaponsDashboardItemIdentifier final
    : public GuiControllerHangarWeaponsDashboard<Engine::ItemId> {
public:
    using SlotWeapons = std::vector<std::pair<Model::CharacterWeaponSlot, Maybe<Model::Weapon>>>;

    void AddWeapons(const std::vector<Model::Weapon>& weapons);
    /// The slots of the robot on `characterSlot`, in the order its hangar model gives them; a position whose weapon
    /// differs from `lastSlots`' plays the equip animation.
    void SetupSlots(Model::SlotNumber characterSlot, const SlotWeapons& slots, const SlotWeapons& lastSlots);
    /// The slots that hold a weapon, in display order.
    const std::vector<std::pair<Model::SlotNumber, Card*>>& SlotItemsMap() const { return _slotItemsMap; }

    /// The slot's place in the hangar's list of weapons; after all others when the model has no such slot.
    static int GetUiOrder(const MetaViewEntity& characterView, const Model::CharacterWeaponSlot& weaponSlot);

private:
    std::vector<std::pair<Model::SlotNumber, Card*>> _slotItemsMap;
};

/// Weapons of the configuration, at the first level.
class GuiControllerHangarWeaponsDashboardBlueprintIdentifier final
    : public GuiControllerHangarWeaponsDashboard<Model::BlueprintId> {
public:
    void AddWeapons(const std::vector<std::shared_ptr<const Model::WeaponDescription>>& weapons);
};

} // namespace Qel::Lumo::Client
