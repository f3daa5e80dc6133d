/*
 * Fills the currency shop with two lists of pack cards: packs paid for from the wallet, and store
 * packs shown without a usable price. Syncing a list discards its cards and builds one per entry;
 * each card takes its look from the pack's main currency and passes rewards and prices on to
 * nested widgets. A click travels from the card through its list's event, carrying the entry the
 * card was last synced with. Models are registered in CustomInit, so a card or widget must be
 * registered with its parent before it is synced.
 */
#include "client/lobby/shops/currency_shop.h"

#include "base/format.h"
#include "client/core/localization/localization_manager.h"
#include "client/core/utils/client_utils.h"

namespace Qel::Lumo::Client {
namespace {

// Flattens the groups into one list in their order and drops rewards that are not currency. The
// order matters to PackCurrency and FirstIn, which both take the first match.
std::vector<Model::RewardThingCurrency> CurrencyRewards(const Model::RewardsContainer& container) {
    std::vector<Model::RewardThingCurrency> rewards;
    for (const Model::RewardsGroup& group : container.Groups) {
        for (const Model::RewardsGroup::Entry& entry : group.Entries) {
            if (const auto* currency = std::get_if<Model::RewardThingCurrency>(&entry.Thing)) {
                rewards.push_back(*currency);
            }
        }
    }
    return rewards;
}

template <class T>
const T* FirstIn(const std::vector<T>& list, const Engine::Currency& currency) {
    // The result points into the caller's list, so it holds only while that list lives unchanged;
    // null means the currency is absent.
    const auto found = std::ranges::find_if(list, [&](const T& item) { return item.Currency == currency; });
    return found == list.end() ? nullptr : &*found;
}

/// The currency that a pack shows itself with: that of its first currency reward; gold for the store's packs.
Engine::Currency PackCurrency(const Model::RewardsContainer& container, bool isRealPrice) {
    const std::vector<Model::RewardThingCurrency> rewards = CurrencyRewards(container);
    // Store packs get here with an empty container and show as gold. A pack bought with game
    // currency that rewards no currency at all shows as soft.
    if (rewards.empty()) {
        return isRealPrice ? Model::Currencies::Hard : Model::Currencies::Soft;
    }
    // The first reward decides, not the largest: a pack listing a token and then gold looks like a
    // token pack.
    return rewards.front().Currency;
}

} // namespace

void GuiControllerRewardsWidget::CustomInit() {
    _softPrice = &SubModel().Text("softPrice");
    _hasSoft = &SubModel().Bool("hasSoft");
    _hardPrice = &SubModel().Text("hardPrice");
    _hasHard = &SubModel().Bool("hasHard");
    _tokens = &SubModel().Container("tokens");
}

void GuiControllerRewardsWidget::Sync(const Model::RewardsContainer& reward) {
    // Entries are keyed by currency, so those of the previous sync have to go before the same
    // currencies are added again.
    _tokens->Model.Clear();
    const std::vector<Model::RewardThingCurrency> rewards = CurrencyRewards(reward);
    // Both pointers lead into the local list above, which therefore has to stay unchanged until
    // the loop below ends.
    const Model::RewardThingCurrency* soft = FirstIn(rewards, Model::Currencies::Soft);
    const Model::RewardThingCurrency* hard = FirstIn(rewards, Model::Currencies::Hard);
    _hasSoft->Value.Set(soft != nullptr);
    _hasHard->Value.Set(hard != nullptr);
    _softPrice->Text.Set(soft ? NumbersFormatter::ToStringWithSpaces(soft->Amount) : std::string());
    _hardPrice->Text.Set(hard ? NumbersFormatter::ToStringWithSpaces(hard->Amount) : std::string());
    for (const Model::RewardThingCurrency& other : rewards) {
        // Skips what the two fixed slots already show. Rewards of 500 soft, 20 hard and 3 of some
        // token leave only the token for this list.
        if ((soft && other == *soft) || (hard && other == *hard)) {
            continue;
        }
        const SharedModels element = ModelComponentDictionaryComponentsContainer::NewItem();
        element->Text("price", NumbersFormatter::ToStringWithSpaces(other.Amount));
        element->Image("icon");
        _tokens->Model.Add(other.Currency.Value(), element);
    }
}

void GuiControllerPricesWidget::CustomInit() {
    _softPrice = &SubModel().Text("softPrice");
    _hasSoft = &SubModel().Bool("hasSoft");
    _softEnough = &SubModel().Bool("softEnough");
    _hardPrice = &SubModel().Text("hardPrice");
    _hasHard = &SubModel().Bool("hasHard");
    _hardEnough = &SubModel().Bool("hardEnough");
    _tokens = &SubModel().Container("tokens");
}

void GuiControllerPricesWidget::Sync(const std::vector<Model::Price>& prices, const Model::LumoWallet& wallet) {
    _tokens->Model.Clear();
    const Model::Price* soft = FirstIn(prices, Model::Currencies::Soft);
    const Model::Price* hard = FirstIn(prices, Model::Currencies::Hard);
    _hasSoft->Value.Set(soft != nullptr);
    _hasHard->Value.Set(hard != nullptr);
    _softPrice->Text.Set(soft ? NumbersFormatter::ToStringWithSpaces(soft->Amount) : std::string());
    _hardPrice->Text.Set(hard ? NumbersFormatter::ToStringWithSpaces(hard->Amount) : std::string());
    // Holding exactly the price is enough: 100 held against a price of 100 gives true. Without a
    // soft price the flag is false as well, so it has a meaning only together with hasSoft.
    _softEnough->Value.Set(soft && wallet.Get(soft->Currency) >= soft->Amount);
    _hardEnough->Value.Set(hard && wallet.Get(hard->Currency) >= hard->Amount);
    for (const Model::Price& other : prices) {
        if ((soft && other == *soft) || (hard && other == *hard)) {
            continue;
        }
        // Unlike the two fixed slots, which show the price alone, a token entry also shows what
        // the player holds: 3 held of 10 needed reads "3 / 10" and is not enough.
        const int held = wallet.Get(other.Currency);
        const SharedModels element = ModelComponentDictionaryComponentsContainer::NewItem();
        element->Text("price", Format("{0} / {1}", NumbersFormatter::ToStringWithSpaces(held),
                                      NumbersFormatter::ToStringWithSpaces(other.Amount)));
        element->Image("icon");
        element->Bool("enough", held >= other.Amount);
        _tokens->Model.Add(other.Currency.Value(), element);
    }
}

// The soft and hard cards run this first and then subscribe to the click model it registers.
void GuiControllerCurrencyCard::CustomInit() {
    _name = &SubModel().Text("name");
    _isRealPrice = &SubModel().Bool("isRealPrice");
    _hasAppeal = &SubModel().Bool("hasAppeal");
    _appeal = &SubModel().Text("appeal");
    _hasHighlight = &SubModel().Bool("hasHighlight");
    _icon = &SubModel().Image("icon");
    _backgroundColor = &SubModel().Color("backgroundColor");
    _clicked = &SubModel().Clicked("clicked");
    _rewardWidget = &AddSubController<GuiControllerRewardsWidget>("rewards");
}

// The part of a sync that both kinds of card share. Every field is written on each call, the
// absent ones with an empty text or a default, so nothing stays from an earlier pack.
void GuiControllerCurrencyCard::SyncPack(const Model::CurrencyShopPackEntry& packEntry,
                                         const CurrencyIconsSettings& icons,
                                         const Model::RewardsContainer& rewardsContainer, bool isRealPrice) {
    const Engine::Currency currency = PackCurrency(rewardsContainer, isRealPrice);
    // A currency without a description in the settings still gets a card, with an empty sprite on
    // a white background.
    const Maybe<CurrencyIconsSettings::CurrencyDescription> look = icons.TryGetDescription(currency);
    SetName("currency_pack_" + packEntry.Id);
    _isRealPrice->Value.Set(isRealPrice);
    _hasAppeal->Value.Set(packEntry.AppealLocalizationKey.HasValue());
    _appeal->Text.Set(packEntry.AppealLocalizationKey
                          ? _localizationManager->GetTranslate(*packEntry.AppealLocalizationKey)
                          : std::string());
    _hasHighlight->Value.Set(packEntry.HasHighlight);
    _icon->Img.Set(look ? look->icon : Sprite());
    _backgroundColor->Value.Set(look ? look->color : Color::White);
    _rewardWidget->Sync(rewardsContainer);
}

void GuiControllerCurrencyCard::SetName(const std::string& nameKey) {
    _name->Text.Set(_localizationManager->GetTranslate(nameKey));
}

void GuiControllerCurrencySoftCard::CustomInit() {
    // Has to come first: it sets the click model that the subscription below uses.
    GuiControllerCurrencyCard::CustomInit();
    _pricesWidget = &AddSubController<GuiControllerPricesWidget>("prices");
    // The entry is read when the click happens, so one subscription serves whichever pack was
    // synced last.
    Subscriptions().ListenEvent(_clicked->OnEvent, [this] { OnClickEvent.Dispatch(this, _entry); });
}

void GuiControllerCurrencySoftCard::Sync(const Model::CurrencyShopSoftPackEntry& packEntry,
                                         const CurrencyIconsSettings& icons, const Model::LumoWallet& wallet) {
    SyncPack(packEntry, icons, packEntry.RewardsContainer, false);
    _entry = packEntry;
    // The single price is passed as a list of one, so the widget fills just one of its soft, hard
    // or token places.
    _pricesWidget->Sync({packEntry.Price}, wallet);
}

void GuiControllerCurrencyHardCard::CustomInit() {
    GuiControllerCurrencyCard::CustomInit();
    _price = &SubModel().Text("price");
    Subscriptions().ListenEvent(_clicked->OnEvent, [this] { OnClickEvent.Dispatch(this, _entry); });
}

// The store's packs would sell gold for real money, which this game takes from nobody: the card says so.
void GuiControllerCurrencyHardCard::Sync(const Model::CurrencyShopHardPackEntry& packEntry,
                                         const CurrencyIconsSettings& icons) {
    // With no rewards given, the card takes gold's look and its rewards widget stays empty.
    SyncPack(packEntry, icons, Model::RewardsContainer{}, true);
    // Replaces the name that SyncPack has just set from the entry's id, so it must come after that
    // call.
    SetName("currency_pack_" + packEntry.IapProductId);
    _entry = packEntry;
    _price->Text.Set(_localizationManager->GetTranslate("currency_shop_store_unavailable"));
}

template <class TCard, class TEntry>
void GuiControllerPackList<TCard, TEntry>::Clear() {
    // The relays go first, while the cards whose events they listen to are still alive. This drops
    // everything in the aggregator, so only card relays belong in it.
    _subscribeAggregator.Unsubscribe();
    this->Model().Model.Clear();
    // The list keeps its own hold on each card until all are unregistered, and lets go of them
    // only at the end.
    for (const std::shared_ptr<TCard>& card : _cards) {
        this->RemoveInnerController(*card);
    }
    _cards.clear();
}

template <class TCard, class TEntry>
TCard& GuiControllerPackList<TCard, TEntry>::AddCard() {
    const auto card = std::make_shared<TCard>();
    // Comes before the model is used below and before the caller's Sync, since registration is
    // what sets up the card's models.
    this->RegistryInnerController(card);
    // The key is the number of cards before this one is added, giving "0", "1", "2" in order.
    // Clear empties the cards and the models together, so numbering restarts without a clash.
    this->Model().Model.Add(std::to_string(_cards.size()), card->Model().ComponentContainer.Value());
    _subscribeAggregator.Redispatch(card->OnClickEvent, OnClickEvent);
    _cards.push_back(card);
    // The reference stays good when the list grows, because each card is held through its own
    // shared pointer.
    return *card;
}

// Whether a price is affordable is worked out only during this call, so a change in the wallet
// shows after the next sync. That sync replaces every card, so references to earlier ones should
// not be kept.
void GuiControllerSoftPack::Sync(const Model::CurrencyShopDescription& currencyShopDescription,
                                 const CurrencyIconsSettings& icons, const Model::LumoWallet& wallet) {
    Clear();
    for (const Model::CurrencyShopSoftPackEntry& entry : currencyShopDescription.SoftEntries) {
        AddCard().Sync(entry, icons, wallet);
    }
}

void GuiControllerHardPack::Sync(const Model::CurrencyShopDescription& currencyShopDescription,
                                 const CurrencyIconsSettings& icons) {
    // Without this, a second sync would append the packs after the old ones.
    Clear();
    for (const Model::CurrencyShopHardPackEntry& entry : currencyShopDescription.HardEntries) {
        AddCard().Sync(entry, icons);
    }
}

void GuiControllerCurrencyShop::CustomInit() {
    GuiControllersComponentContainer& controllers = CreateDefaultInnerController();
    _isSoftCurrencySelected = &ViewModel().Bool("isSoftCurrencySelected");
    _hasTabs = &ViewModel().Bool("hasTabs");
    _softPacks = &controllers.Registry<GuiControllerSoftPack>("softPacks");
    _hardPacks = &controllers.Registry<GuiControllerHardPack>("hardPacks");
    // A click on a tab only goes out as an event here; the selection flag is not touched by it.
    Subscriptions().Redispatch(ViewModel().Clicked("softPackClicked").OnEvent, OnSoftPackClicked);
    Subscriptions().Redispatch(ViewModel().Clicked("hardPackClicked").OnEvent, OnHardPackClicked);
    auto& back = controllers.Registry<GuiComponentButton>("backButton");
    Subscriptions().Redispatch(back.OnClick, OnBackClick);
    // Gives the tabs a starting state, once their models are registered above.
    SetTabsState(true);
}

} // namespace Qel::Lumo::Client
