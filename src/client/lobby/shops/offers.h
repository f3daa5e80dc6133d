#pragma once

#include <vector>

#include "client/gui/binding/controller_with_analytics.h"
#include "meta_model/economy/shops/offers.h"

namespace Qel::Lumo::Client {

namespace OffersGroup {

/// Its offers are shown by the subscriptions shop, not as cards.
inline constexpr const char* Subscriptions = "subscription_offers";

} // namespace OffersGroup

/// One product of an offer: how long the offer runs, its benefit and the sums of currency and tokens it gives.
class GuiControllerOfferCard final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    void Init(const Model::OfferProductDescription& product, TimeSpan remainingTime);
    /// Only currencies count: soft, hard and the robots' and weapons' upgrade tokens of every faction.
    void InitRewards(const Model::RewardsContainer& rewards);

    GameEvent<GameEventSimpleArg<std::string>> OnBuyClick;

private:
    void CustomInit() override;

    std::string _productId;
    ModelComponentText* _id = nullptr;
    ModelComponentTimer* _remainingTime = nullptr;
    ModelComponentText* _price = nullptr;
    ModelComponentBool* _hasOldPrice = nullptr;
    ModelComponentText* _oldPrice = nullptr;
    ModelComponentBool* _hasBenefit = nullptr;
    ModelComponentText* _benefit = nullptr;
    ModelComponentText* _softAmount = nullptr;
    ModelComponentText* _hardAmount = nullptr;
    ModelComponentText* _weaponTokensAmount = nullptr;
    ModelComponentText* _characterTokensAmount = nullptr;
};

/// The offers of one group, a card a product, under the live event that the group runs in, if any.
class GuiControllerOffersDialog final : public GuiControllerWithAnalytics {
public:
    void SetEvent(const Maybe<Model::EventDescription>& mayBeEvent);
    /// Replaces the cards: each offer's products, in order.
    void AddOffers(const std::vector<Model::ActiveOffer>& entries, DateTime now);
    void AddProduct(const Model::OfferProductDescription& product, TimeSpan remainingTime);

    const std::vector<std::shared_ptr<GuiControllerOfferCard>>& Cards() const { return _cards; }

    GameEvent<> OnBackClick;
    GameEvent<GameEventSimpleArg<std::string>> OnBuyClick;

private:
    void CustomInit() override;

    ModelComponentText* _activeEvent = nullptr;
    ModelComponentText* _eventPeriod = nullptr;
    ModelComponentDictionaryComponentsContainer* _container = nullptr;
    std::vector<std::shared_ptr<GuiControllerOfferCard>> _cards;
    SubscribeAggregator _cardSubscriptions;
};

} // namespace Qel::Lumo::Client
