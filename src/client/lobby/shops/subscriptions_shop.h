#pragma once

#include <vector>

#include "base/ordered_map.h"
#include "client/gui/binding/button.h"
#include "client/gui/binding/controller_component.h"
#include "client/gui/binding/controller_with_analytics.h"
#include "meta_model/economy/shops/offers.h"
#include "meta_model/economy/shops/subscriptions.h"

namespace Qel::Lumo::Client {

class ILocalizationManager;
class IPlayerManagerHighLevel;

namespace SubscriptionsShopExtensions {

/// The entries that the shop lists by themselves, in configured order: those sold only through an offer are left out.
std::vector<Model::SubscriptionsShop::Entry> GetNonOffersEntries(const Model::SubscriptionsShop& shop);

} // namespace SubscriptionsShopExtensions

/// One subscription of the shop, with its front and its back. Its standing is read from the player at filling: the
/// tier held already, a better one held, or free to buy; the time a subscription may run ahead is capped.
class GuiControllerSubscriptionCard final
    : public GuiControllerComponentBaseWithInnerControllers<GuiModelComponentSubComponentContainer> {
public:
    void Init(const Model::SubscriptionsShop::Entry& entry);
    /// Also shows how long the offer runs.
    void InitOffer(const Model::SubscriptionsShop::Entry& entry, const Model::OfferProductDescription& offerProduct,
                   TimeSpan remainingTime);
    void SetIsActive(bool isActive) { _isActive->Value.Set(isActive); }
    void TurnSide() { _isBackSide->Value.Set(!_isBackSide->Value.Value()); }

    const Model::SubscriptionsShop::Entry& Entry() const { return _entry; }
    bool CanBuy() const { return _canBuy->Value.Value(); }
    bool IsBackSide() const { return _isBackSide->Value.Value(); }
    bool IsOffer() const { return _isOffer->Value.Value(); }
    ModelsComponentContainer& SubModel() const { return *Model().ComponentContainer.Value(); }

    GameEvent<> OnTurnBackCardClicked;
    GameEvent<GameEventSimpleArg<std::string>> OnBuyClick;

private:
    void Inject(DiContainer& container) override;
    void CustomInit() override;

    IPlayerManagerHighLevel* _playerManager = nullptr;
    ILocalizationManager* _localization = nullptr;
    Model::SubscriptionsShop::Entry _entry;
    ModelComponentBool* _isActive = nullptr;
    ModelComponentBool* _isBackSide = nullptr;
    ModelComponentBool* _isOffer = nullptr;
    ModelComponentBool* _canBuy = nullptr;
    ModelComponentBool* _hasBetterSubscription = nullptr;
    ModelComponentBool* _hasSubscription = nullptr;
    ModelComponentText* _currentPrice = nullptr;
    ModelComponentText* _oldPrice = nullptr;
    ModelComponentTimer* _offerDuration = nullptr;
    ModelComponentText* _duration = nullptr;
    ModelComponentTimer* _remainingTime = nullptr;
    ModelComponentText* _subscriptionValue = nullptr;
    ModelComponentText* _additionalGold = nullptr;
    ModelComponentText* _currencyBonusText = nullptr;
};

/// The subscriptions shop: a card a subscription, each in the view's element named after the subscription's id. An
/// offer that grants a subscription takes over that subscription's card.
class GuiControllerSubscriptionsShopScreen final : public GuiControllerWithAnalytics {
public:
    using OfferMatch = std::pair<Model::ActiveOffer, Model::OfferProductDescription>;

    void AddCards(const std::vector<Model::SubscriptionsShop::Entry>& entries,
                  const std::vector<Model::ActiveOffer>& activeOffers, DateTime now);
    GuiControllerSubscriptionCard& GetOrAddNewCard(const std::string& id);
    /// The first product, over the offers and their products in order, that grants this subscription (ids compare
    /// exactly).
    static Maybe<OfferMatch> FindOfferWithSubscription(const std::string& subscriptionId,
                                                       const std::vector<Model::ActiveOffer>& activeOffers);

    /// Null for a subscription without a card.
    GuiControllerSubscriptionCard* Card(const std::string& id) const;
    bool HasOffer() const { return _hasOffer->Value.Value(); }

    GameEvent<> OnBackClick;
    GameEvent<GameEventSimpleArg<std::string>> OnBuyClick;

private:
    void CustomInit() override;
    void OnTurnBackCardsClick();

    OrderedMap<std::string, std::shared_ptr<GuiControllerSubscriptionCard>> _controllers;
    GuiControllersComponentContainer* _innerController = nullptr;
    ModelComponentBool* _hasOffer = nullptr;
};

} // namespace Qel::Lumo::Client
