#pragma once

#include <vector>

#include "client/core/settings/view_settings.h"
#include "client/gui/binding/button.h"
#include "client/gui/binding/controller_component.h"
#include "client/gui/core/gui_controller.h"
#include "meta_model/economy/shops/currency_shop.h"
#include "meta_model/economy/wallet.h"
#include "shared/foundation/resource_handles.h"

namespace Qel::Lumo::Client {

class ILocalizationManager;

/// What a pack gives: the first soft and hard amounts, and every other currency under its name.
class GuiControllerRewardsWidget final : public GuiControllerSubComponent {
public:
    void Sync(const Model::RewardsContainer& reward);

private:
    void CustomInit() override;

    ModelComponentText* _softPrice = nullptr;
    ModelComponentBool* _hasSoft = nullptr;
    ModelComponentText* _hardPrice = nullptr;
    ModelComponentBool* _hasHard = nullptr;
    ModelComponentDictionaryComponentsContainer* _tokens = nullptr;
};

/// What a pack costs, and whether the wallet covers each price.
class GuiControllerPricesWidget final : public GuiControllerSubComponent {
public:
    void Sync(const std::vector<Model::Price>& prices, const Model::LumoWallet& wallet);

private:
    void CustomInit() override;

    ModelComponentText* _softPrice = nullptr;
    ModelComponentBool* _hasSoft = nullptr;
    ModelComponentBool* _softEnough = nullptr;
    ModelComponentText* _hardPrice = nullptr;
    ModelComponentBool* _hasHard = nullptr;
    ModelComponentBool* _hardEnough = nullptr;
    ModelComponentDictionaryComponentsContainer* _tokens = nullptr;
};

/// A pack's card: its name, picture, colour, appeal and what it gives.
class GuiControllerCurrencyCard : public GuiControllerSubComponent {
public:
    /// The picture and colour are those of the pack's first currency.
    void SyncPack(const Model::CurrencyShopPackEntry& packEntry, const CurrencyIconsSettings& icons,
                  const Model::RewardsContainer& rewardsContainer, bool isRealPrice);

protected:
    void Inject(DiContainer& container) override { container.Fill(_localizationManager); }
    void CustomInit() override;

    void SetName(const std::string& nameKey);

    ModelComponentClicked* _clicked = nullptr;
    ILocalizationManager* _localizationManager = nullptr;

private:
    ModelComponentText* _name = nullptr;
    ModelComponentBool* _isRealPrice = nullptr;
    ModelComponentBool* _hasAppeal = nullptr;
    ModelComponentText* _appeal = nullptr;
    ModelComponentBool* _hasHighlight = nullptr;
    ModelComponentImage* _icon = nullptr;
    ModelComponentColor* _backgroundColor = nullptr;
    GuiControllerRewardsWidget* _rewardWidget = nullptr;
};

/// A pack sold for game currency.
class GuiControllerCurrencySoftCard final : public GuiControllerCurrencyCard {
public:
    void Sync(const Model::CurrencyShopSoftPackEntry& packEntry, const CurrencyIconsSettings& icons,
              const Model::LumoWallet& wallet);

    GameEvent<GameEventSimpleArg<Model::CurrencyShopSoftPackEntry>> OnClickEvent;

private:
    void CustomInit() override;

    GuiControllerPricesWidget* _pricesWidget = nullptr;
    Model::CurrencyShopSoftPackEntry _entry;
};

/// A pack of the platform's store. No store sells them here, so the card shows that it cannot be bought.
class GuiControllerCurrencyHardCard final : public GuiControllerCurrencyCard {
public:
    void Sync(const Model::CurrencyShopHardPackEntry& packEntry, const CurrencyIconsSettings& icons);

    GameEvent<GameEventSimpleArg<Model::CurrencyShopHardPackEntry>> OnClickEvent;

private:
    void CustomInit() override;

    ModelComponentText* _price = nullptr;
    Model::CurrencyShopHardPackEntry _entry;
};

/// A list of cards, one a pack of the description, keyed "0", "1", ... in the description's order. Each refresh
/// makes new cards.
template <class TCard, class TEntry>
class GuiControllerPackList : public GuiControllerComponentBase<ModelComponentDictionaryComponentsContainer> {
public:
    GameEvent<GameEventSimpleArg<TEntry>> OnClickEvent;

    std::size_t Count() const { return _cards.size(); }
    TCard& Card(std::size_t index) const { return *_cards.at(index); }

protected:
    void Clear();
    TCard& AddCard();

private:
    void CustomUninit() override { _subscribeAggregator.Unsubscribe(); }

    SubscribeAggregator _subscribeAggregator;
    std::vector<std::shared_ptr<TCard>> _cards;
};

class GuiControllerSoftPack final
    : public GuiControllerPackList<GuiControllerCurrencySoftCard, Model::CurrencyShopSoftPackEntry> {
public:
    void Sync(const Model::CurrencyShopDescription& currencyShopDescription, const CurrencyIconsSettings& icons,
              const Model::LumoWallet& wallet);
};

class GuiControllerHardPack final
    : public GuiControllerPackList<GuiControllerCurrencyHardCard, Model::CurrencyShopHardPackEntry> {
public:
    void Sync(const Model::CurrencyShopDescription& currencyShopDescription, const CurrencyIconsSettings& icons);
};

/// The currency shop: the soft and the hard packs on two pages, with tabs between them when it is the full shop.
class GuiControllerCurrencyShop final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    void SetTabsState(bool hasTabs) { _hasTabs->Value.Set(hasTabs); }
    void SetSoftCurrencySelected(bool isSelected) { _isSoftCurrencySelected->Value.Set(isSelected); }
    bool IsSoftCurrencySelected() const { return _isSoftCurrencySelected->Value.Value(); }

    GuiControllerSoftPack& SoftPackController() const { return *_softPacks; }
    GuiControllerHardPack& HardPackController() const { return *_hardPacks; }

    GameEvent<> OnSoftPackClicked;
    GameEvent<> OnHardPackClicked;
    GameEvent<> OnBackClick;

private:
    void CustomInit() override;

    ModelComponentBool* _isSoftCurrencySelected = nullptr;
    ModelComponentBool* _hasTabs = nullptr;
    GuiControllerSoftPack* _softPacks = nullptr;
    GuiControllerHardPack* _hardPacks = nullptr;
};

} // namespace Qel::Lumo::Client
