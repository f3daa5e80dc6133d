#pragma once

#include "client/core/settings/view_settings.h"
#include "client/gui/binding/button.h"
#include "client/gui/binding/model_components.h"
#include "client/gui/core/gui_screens_cache.h"
#include "client/lobby/hangar/hangar_item_cards.h"
#include "meta_model/items/faction.h"

namespace Qel::Lumo::Client {

class GUIControllerTabsContainer;
class GuiControllerAbilityDescriptionsWidget;
class GuiControllerDetailWeaponDescriptionComponent;
class GuiControllerHangarNavigationWidget;
struct TabEventArgs;

/// One item at a time of the robots, or the weapons of one weight, that can be bought: the showcase's picture of it,
/// a pager, faction tabs, its name, class and price, the purchase and rent buttons and its lock. It decides
/// nothing: its state fills it and answers its events.
class GuiControllerArmoryShop final : public GuiControllerShooterBase<ModelsComponentContainer>, public ICacheScreen {
public:
    void SelectItem(const std::string& itemId, const std::string& name, const std::string& className,
                    const Sprite& classIcon);
    void SetPrice(int price, const CurrencyIconsSettings::CurrencyDescription& description);
    void SetIsEnoughCurrency(bool isEnough, const std::string& notEnoughCurrencyText);
    void SetIsLocked(bool isLocked, const std::string& unlockInstruction);
    /// How many of the shown item the player has bought already; none shows nothing.
    void SetOwnedCount(int owned);
    void SetHighlightForBuyButton(bool isHighlighted) { _buyButtonHighlight->Value.Set(isHighlighted); }
    /// Renting stops at the limit, and purchase is the main action whenever renting is not possible.
    void InitRent(bool isRentAvailable, int rentedItems, int rentLimit);
    /// One page an item, the first one on.
    void InitItems(int total);
    /// Marks the page, and disables previous and next at the ends.
    void SetItemIndex(int itemIndex);
    /// Raises nothing.
    void SelectFaction(Model::Faction faction);
    /// No tab is lit while the back button is.
    void HighlightFaction(const Maybe<Model::Faction>& highlightedFaction);
    /// The texture's name, as the showcase camera draws into it.
    void SetRenderTexture(const std::string& texture);
    void SetIsCharacter(bool isCharacter) { _isCharacter->Value.Set(isCharacter); }
    void SetActive(bool isActive) override { _isActive->Value.Set(isActive); }
    void HasOtherDialogs(bool hasOtherDialogs) { _hasOthersDialog->Value.Set(hasOtherDialogs); }
    void SetHasFactionTabs(bool hasFactionTabs) { _hasFactionTabs->Value.Set(hasFactionTabs); }
    /// Ends when the animation has played.
    Routine PlayAnimationPurchase() { return _purchasedAnimation->Play(); }

    GuiControllerHangarNavigationWidget& NavigationWidget() const { return *_navigationWidget; }
    /// The hangar's armory lists what it sells; the lobby's shows one item at a time.
    GuiControllerHangarCharactersDashboardDescriptionIdentifier& CharactersDashboard() const { return *_characters; }
    GuiControllerHangarWeaponsDashboardBlueprintIdentifier& WeaponsDashboard() const { return *_weapons; }
    GuiControllerHangarCharacter<Engine::ItemId>& DetailCharacterController() const { return *_detailCharacter; }
    GuiControllerDetailWeaponDescriptionComponent& DetailWeaponDescriptionWidget() const { return *_detailWeapon; }
    GuiControllerAbilityDescriptionsWidget& AbilitiesDescription() const { return *_abilitiesDescription; }
    GuiComponentButton& PurchaseButton() const { return *_purchaseButton; }
    GuiComponentButton& RentButton() const { return *_rentButton; }
    GuiComponentButton& NextButton() const { return *_nextButton; }
    GuiComponentButton& PreviousButton() const { return *_previousButton; }

    GameEvent<GameEventSimpleArg<Model::Faction>> OnChangeFaction;
    GameEvent<GameEventSimpleArg<int>> OnPageSelected;
    GameEvent<> OnNextClicked;
    GameEvent<> OnPreviousClicked;
    GameEvent<> OnPurchaseClicked;
    GameEvent<> OnRentClicked;
    GameEvent<GameEventSimpleArg<Vector2>> OnModelRotated;

private:
    void CustomInit() override;
    void CustomUninit() override { _pagerSubscribeAggregator.Unsubscribe(); }
    void CreateTabs();
    void HandleTabClick(const TabEventArgs& tab);

    SubscribeAggregator _pagerSubscribeAggregator;
    std::shared_ptr<GUIControllerTabsContainer> _fractionTabs;
    GuiControllerHangarNavigationWidget* _navigationWidget = nullptr;
    GuiControllerHangarCharactersDashboardDescriptionIdentifier* _characters = nullptr;
    GuiControllerHangarWeaponsDashboardBlueprintIdentifier* _weapons = nullptr;
    GuiControllerHangarCharacter<Engine::ItemId>* _detailCharacter = nullptr;
    GuiControllerDetailWeaponDescriptionComponent* _detailWeapon = nullptr;
    GuiControllerAbilityDescriptionsWidget* _abilitiesDescription = nullptr;
    ModelComponentDictionaryComponentsContainer* _pager = nullptr;
    GuiComponentButton* _nextButton = nullptr;
    GuiComponentButton* _previousButton = nullptr;
    GuiComponentButton* _purchaseButton = nullptr;
    GuiComponentButton* _rentButton = nullptr;
    ModelComponentText* _itemId = nullptr;
    ModelComponentText* _itemName = nullptr;
    ModelComponentText* _itemClass = nullptr;
    ModelComponentImage* _itemClassIcon = nullptr;
    ModelComponentText* _itemPrice = nullptr;
    ModelComponentImage* _priceCurrencyIcon = nullptr;
    ModelComponentColor* _priceCurrencyColor = nullptr;
    ModelComponentBool* _isEnoughCurrency = nullptr;
    ModelComponentText* _notEnoughCurrencyText = nullptr;
    ModelComponentBool* _isContentLocked = nullptr;
    ModelComponentText* _contentUnlockInstructions = nullptr;
    ModelComponentBool* _isOwned = nullptr;
    ModelComponentText* _ownedCount = nullptr;
    ModelComponentBool* _buyButtonHighlight = nullptr;
    ModelComponentImage* _renderTexture = nullptr;
    ModelComponentBool* _isRentAvailable = nullptr;
    ModelComponentText* _rentedItemsAmount = nullptr;
    ModelComponentText* _rentLimit = nullptr;
    ModelComponentBool* _isRentLimitReached = nullptr;
    ModelComponentBool* _isPrimaryPurchaseButton = nullptr;
    ModelComponentBool* _isCharacter = nullptr;
    ModelComponentBool* _hasFactionTabs = nullptr;
    ModelComponentBool* _isActive = nullptr;
    ModelComponentBool* _hasOthersDialog = nullptr;
    ModelComponentRichAnimation* _purchasedAnimation = nullptr;
};

} // namespace Qel::Lumo::Client
