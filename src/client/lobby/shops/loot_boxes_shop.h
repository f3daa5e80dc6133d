#pragma once

#include <map>
#include <vector>

#include "client/core/settings/view_settings.h"
#include "client/gui/binding/button.h"
#include "client/gui/binding/controller_component.h"
#include "client/gui/binding/model_components.h"
#include "client/gui/binding/view_model.h"
#include "client/gui/core/gui_controller.h"
#include "meta_model/economy/shops/loot_box_shop.h"
#include "meta_model/economy/wallet.h"
#include "shared/services/sound_service.h"

namespace Qel::Lumo::Client {

class IDateTimeProvider;
class IPlayerManagerHighLevel;
class IProgressionViewDescription;
class ILocalizationManager;
class ProgressionViewDescription;

/// A row of upgrade-token balances, an icon and an amount each. Filled once, one currency at a time.
class GuiControllerTokens final : public GuiControllerSubComponent {
public:
    void AddToken(const Engine::Currency& currency, int amount);

private:
    void CustomInit() override;

    ModelComponentDictionaryComponentsContainer* _tokens = nullptr;
    const TokenIconsSettings* _tokensIcons = nullptr;
};

namespace LootBoxRarity {
/// The card's chest animation, the large chest's animation and the opening sound; anything below Tier2 is common.
std::string ToAnimationId(Model::Rarity rarity);
std::string ToAnimation(Model::Rarity rarity);
UISoundEventTypes ToUISoundEvent(Model::Rarity rarity);
} // namespace LootBoxRarity

using LootBoxSlotEvent = GameEvent<GameEventSimpleArg<std::string>>;

/// The loot-box shop: a card per slot with its price or daily allowance, the token balances, and the chest that
/// opens after a purchase. Every event names the slot by its id.
class GuiControllerLootBoxesShopScreen final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    static constexpr const char* ConfirmationDialogVisibleKey = "isConfirmationDialogVisible";

    void FillLootBoxes(const OrderedMap<std::string, Model::PlayerLootBoxShopSlot>& collection);
    void SetHasDialogsState(bool hasDialogs) { _hasDialogs->Value.Set(hasDialogs); }
    void SetInputBlockerState(bool isBlocked) { _inputBlocker->Value.Set(isBlocked); }
    bool IsInputBlocked() const { return _inputBlocker->Value.Value(); }
    bool HasDialogs() const { return _hasDialogs->Value.Value(); }
    void SetConfirmationDialogState(bool isVisible);
    /// The cards hide, the chest glides from the bought card to its place and opens; then `onFinished`.
    void PlayChestAnimations(const Model::PlayerLootBoxShopSlot& slot, Action<> onFinished);
    bool IsPlayingChest() const { return _hasSkipAnimationButton->Value.Value(); }
    void HandleAnimationsSkip();

    GuiControllerTokens& TokensController() const { return *_tokensController; }

    GameEvent<> OnBackClick;
    LootBoxSlotEvent OnBuyLootBoxClick;
    LootBoxSlotEvent OnLootBoxInfoClick;

private:
    struct CardAnimations {
        ModelComponentTransform* transform = nullptr;
        ModelComponentRichAnimation* selectedHide = nullptr;
        ModelComponentRichAnimation* unselectedHide = nullptr;
    };

    void Inject(DiContainer& container) override;
    void CustomInit() override;
    void CustomUninit() override;
    void InitLootBox(const std::string& key, ModelsComponentContainer& card, const Model::PlayerLootBoxShopSlot& slot);
    Routine PlayChestAnimationProcess(Model::Rarity rarity, std::string slotId, Action<> onFinished);

    IDateTimeProvider* _dateTimeProvider = nullptr;
    IPlayerManagerHighLevel* _playerManager = nullptr;
    ISoundService* _soundService = nullptr;
    ILocalizationManager* _localization = nullptr;
    ModelComponentDictionaryComponentsContainer* _container = nullptr;
    const RaritySettings* _raritySettings = nullptr;
    const CurrencyIconsSettings* _currencySettings = nullptr;
    const ProgressionViewDescription* _progressionViewDescription = nullptr;
    OrderedMap<std::string, CardAnimations> _slotAnimations;
    ModelComponentRichAnimation* _animatedChest = nullptr;
    ModelComponentTransform* _animatedChestTransform = nullptr;
    ModelComponentBool* _animatedChestActivation = nullptr;
    ModelComponentFloat* _cardMoveSpeed = nullptr;
    std::vector<Routine> _playList;
    ModelComponentBool* _hasSkipAnimationButton = nullptr;
    ModelComponentBool* _inputBlocker = nullptr;
    ModelComponentBool* _hasDialogs = nullptr;
    GuiControllerTokens* _tokensController = nullptr;
    SubscribeAggregator _cardSubscriptions;
};

/// What a box can give: a title per draw with its chance of giving anything, and a line per prize.
class GuiControllerLootBoxInfoDialog final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    void SetTitle(const std::string& title, Color color);
    void FillInfoEntries(const std::vector<Model::RewardsContainer::Chances>& chances);

    GameEvent<> CloseClick;

private:
    void Inject(DiContainer& container) override;
    void CustomInit() override;
    Color GetCurrencyColor(const Engine::Currency& currency) const;

    ILocalizationManager* _localization = nullptr;
    ModelComponentDictionaryComponentsContainer* _container = nullptr;
    ModelComponentDictionaryComponentsContainer* _titlesContainer = nullptr;
    ModelComponentColor* _titleColor = nullptr;
    ModelComponentText* _title = nullptr;
    const ProgressionViewDescription* _progressionViewDescription = nullptr;
    const RaritySettings* _raritySettings = nullptr;
};

/// How many boxes of a slot to buy at once, with the total price and the marks of the free boxes. The dialog only
/// asks for an amount; the service answers with `UpdateCount`.
class GuiControllerLootBoxPurchaseConfirmationDialog final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    void Sync(const Model::LootBoxShopSlotDescription& description);
    void UpdateCount(int currentAmount, int currentPrice, bool hasEnoughCurrency);
    int ClampAmount(int amount) const;
    int CurrentAmount() const { return _currentAmount; }

    GuiControllerTokens& TokensController() const { return *_tokensController; }
    const Model::LootBoxShopSlotDescription& Description() const { return _description; }

    GameEvent<GameEventSimpleArg<int>> OnAmountChanged;
    GameEvent<> OnCancelClicked;
    GameEvent<GameEventSimpleArg<int>> OnAcceptClicked;

private:
    void Inject(DiContainer& container) override;
    void CustomInit() override;
    void FillFreeLootBoxesContainer(const Model::LootBoxShopSlotDescription& description);

    ILocalizationManager* _localization = nullptr;
    int _currentAmount = 1;
    ModelComponentImage* _icon = nullptr;
    ModelComponentText* _name = nullptr;
    ModelComponentText* _currentAmountText = nullptr;
    ModelComponentText* _currentPrice = nullptr;
    ModelComponentInputSlider* _inputSlider = nullptr;
    ModelComponentBool* _hasFreeBox = nullptr;
    ModelComponentText* _freeBoxesAmount = nullptr;
    ModelComponentDictionaryComponentsContainer* _freeBoxesContainer = nullptr;
    ModelComponentBool* _hasEnoughCurrency = nullptr;
    ModelComponentBool* _isMinAmount = nullptr;
    ModelComponentBool* _isMaxAmount = nullptr;
    ModelComponentImage* _priceIcon = nullptr;
    ModelComponentColor* _rarity = nullptr;
    const ProgressionViewDescription* _progressionViewDescription = nullptr;
    const CurrencyIconsSettings* _currencySettings = nullptr;
    const RaritySettings* _raritySettings = nullptr;
    ModelComponentText* _lootBoxId = nullptr;
    GuiControllerTokens* _tokensController = nullptr;
    Model::LootBoxShopSlotDescription _description;
};

namespace LootBoxChances {
/// Cut, not rounded, to three decimals of a percentage: one eighth is "12.500", one third "33.333". `decimalMark` is
/// the language's, so that a German reader does not take "100.000" for a hundred thousand.
std::string FormatChance(float chance, std::string_view decimalMark = ".");
} // namespace LootBoxChances

} // namespace Qel::Lumo::Client
