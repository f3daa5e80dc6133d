/*
 * Turns the configured subscriptions, the player's active subscription and the running offers into
 * the cards of the shop screen. `AddCards()` goes through the entries, gets or makes the card of
 * each subscription id, and fills it by `Init()`, or by `InitOffer()` where an offer grants that
 * subscription. A card writes through view-model pointers that its `CustomInit()` looks up, so
 * that must have run before any filling. Clicks travel the other way: a card raises its own event,
 * and the screen passes a purchase on to its listeners but handles the turning of cards itself.
 * Cards are kept by id and reused, so each filling must overwrite what the last one left.
 */
#include "client/lobby/shops/subscriptions_shop.h"

#include "client/core/localization/localization_extensions.h"
#include "client/core/localization/localization_manager.h"
#include "client/core/utils/client_utils.h"
#include "client/meta/player_queries.h"

namespace Qel::Lumo::Client {
namespace {

/// What a card's label says when the configuration gives it none.
constexpr const char* DefaultSubscriptionValue = "150%";

} // namespace

// The entries are copied out, so the result does not depend on the lifetime of `shop`.
std::vector<Model::SubscriptionsShop::Entry>
SubscriptionsShopExtensions::GetNonOffersEntries(const Model::SubscriptionsShop& shop) {
    std::vector<Model::SubscriptionsShop::Entry> entries;
    std::ranges::copy_if(shop.Entries, std::back_inserter(entries),
                         [](const Model::SubscriptionsShop::Entry& entry) { return !entry.IsOffer; });
    return entries;
}

void GuiControllerSubscriptionCard::Inject(DiContainer& container) {
    container.Fill(_playerManager);
    container.Fill(_localization);
}

// The pointers found here are used unchecked by `Init()` and by getters such as `CanBuy()`. The
// names must agree with those in the view.
void GuiControllerSubscriptionCard::CustomInit() {
    ModelsComponentContainer& model = SubModel();
    _isActive = &model.Bool("isActive");
    _isBackSide = &model.Bool("isBackSide");
    _isOffer = &model.Bool("isOffer");
    _canBuy = &model.Bool("canBuy");
    _hasBetterSubscription = &model.Bool("hasBetterSubscription");
    _hasSubscription = &model.Bool("hasSubscription");
    _currentPrice = &model.Text("currentPrice");
    _oldPrice = &model.Text("oldPrice");
    _offerDuration = &model.Timer("offerDuration");
    _duration = &model.Text("duration");
    _remainingTime = &model.Timer("remainingTime");
    _subscriptionValue = &model.Text("subscriptionValue");
    _additionalGold = &model.Text("additionalGold");
    _currencyBonusText = &model.Text("currencyBonusText");
    auto& buy = AddSubController<GuiComponentButton>("buyButton");
    // The id is read from `_entry` at the click, not captured now, so a refilled card reports the
    // entry it shows at that time. Listening here and not in `Init()` keeps refills from adding
    // further handlers.
    Subscriptions().ListenEvent(buy.OnClick, [this] { OnBuyClick.Dispatch(this, _entry.Subscription.Id); });
    Subscriptions().Redispatch(model.Clicked("turnBackCardButton").OnEvent, OnTurnBackCardClicked);
}

// A tier held for `MaxDuration` or longer is not sold again; equal counts as reached.
void GuiControllerSubscriptionCard::Init(const Model::SubscriptionsShop::Entry& entry) {
    _entry = entry;
    // Cards are reused: one that showed an offer before must lose the mark once the offer is gone.
    // `InitOffer()` sets it again afterwards.
    _isOffer->Value.Set(false);
    const Maybe<Model::ActiveSubscription> active = PlayerManagerExtensions::GetActiveSubscription(*_playerManager);
    const Model::SubscriptionTier tier = entry.Subscription.Tier;
    const Maybe<TimeSpan>& maxDuration = PlayerManagerExtensions::Config(*_playerManager).SubscriptionsShop.MaxDuration;
    const DateTime now = _playerManager->Now();
    // With a `MaxDuration` of 60 days and this same tier active, 45 days left still allow a
    // purchase, while 60 or 75 do not. Without a configured maximum, or with another tier active,
    // the limit is never reached.
    const bool durationLimitReached =
        active && active->Tier == tier && maxDuration && active->EndAt - now >= *maxDuration;
    // Only a strictly higher active tier counts as better. A player with a lower tier can
    // therefore buy this one, whatever time is left on the lower.
    const bool hasBetterSubscription = active && active->Tier > tier;

    _canBuy->Value.Set(!hasBetterSubscription && !durationLimitReached);
    _hasBetterSubscription->Value.Set(hasBetterSubscription);
    _hasSubscription->Value.Set(active && active->Tier == tier);
    _duration->Text.Set(LocalizationExtensions::GetTimerText(*_localization, entry.Duration, true));
    // This is the time left on the active subscription whatever its tier, so cards of other tiers
    // receive it too; `_hasSubscription` tells whether it belongs to this card.
    _remainingTime->Value.Set(active ? active->EndAt - now : TimeSpan());
    _subscriptionValue->Text.Set(entry.Value.GetOrElse(DefaultSubscriptionValue));
    _additionalGold->Text.Set(NumbersFormatter::ToStringWithSpaces(entry.Subscription.AdditionalGold));
    // Gold is passed before silver, and the translated text has to take its arguments in that
    // order.
    _currencyBonusText->Text.Set(
        _localization->GetTranslate("subscriptions_banner_curriency_per_month",
                                    NumbersFormatter::ToStringWithSpaces(entry.Subscription.AdditionalGold),
                                    NumbersFormatter::ToStringWithSpaces(entry.Subscription.AdditionalSilver)));
    // Subscriptions are sold by the platform's store, which this game does not reach: the card says so in place of
    // a price, and there is no former price to strike out.
    _currentPrice->Text.Set(_localization->GetTranslate("subscriptions_store_price"));
    _oldPrice->Text.Set(std::string());
}

void GuiControllerSubscriptionCard::InitOffer(const Model::SubscriptionsShop::Entry& entry,
                                              const Model::OfferProductDescription&, TimeSpan remainingTime) {
    // `Init()` has to come first, since it clears the offer mark that is set next.
    Init(entry);
    _isOffer->Value.Set(true);
    _offerDuration->Value.Set(remainingTime);
}

void GuiControllerSubscriptionsShopScreen::CustomInit() {
    GuiControllerWithAnalytics::CustomInit();
    _innerController = &CreateDefaultInnerController();
    Subscriptions().Redispatch(Button(*_innerController, "backButton").OnClick, OnBackClick);
    // The shop reports no window of its own: its state reports the visit.
    SetAnalyticsAvailable(false);
    _hasOffer = &ViewModel().Bool("hasOffer");
}

// Runs again at each refill of an open screen. Cards whose ids are missing from `entries` are left
// as they are, neither refilled nor hidden.
void GuiControllerSubscriptionsShopScreen::AddCards(const std::vector<Model::SubscriptionsShop::Entry>& entries,
                                                    const std::vector<Model::ActiveOffer>& activeOffers, DateTime now) {
    // Cleared first and raised by the first match, so the flag speaks only of listed entries: an
    // offer for a subscription that has no entry here does not set it.
    _hasOffer->Value.Set(false);
    for (const Model::SubscriptionsShop::Entry& entry : entries) {
        GuiControllerSubscriptionCard& card = GetOrAddNewCard(entry.Subscription.Id);
        if (const Maybe<OfferMatch> offer = FindOfferWithSubscription(entry.Subscription.Id, activeOffers)) {
            // `now` should be the moment for which `activeOffers` was selected; with a later one,
            // an offer still in the list could show a negative time.
            card.InitOffer(entry, offer->second, offer->first.ExpiresAt - now);
            _hasOffer->Value.Set(true);
        } else {
            card.Init(entry);
        }
        card.SetIsActive(true);
    }
}

// The events of a card are wired only when it is made. Wiring them on a cache hit as well would
// report one purchase click several times after a few refills.
GuiControllerSubscriptionCard& GuiControllerSubscriptionsShopScreen::GetOrAddNewCard(const std::string& id) {
    if (const auto* cached = _controllers.Find(id)) {
        return **cached;
    }
    const auto shared = std::make_shared<GuiControllerSubscriptionCard>();
    auto& card = _innerController->RegistryComponent(id, shared);
    // For the id "gold" the click is tracked as "buy_gold".
    TrackClick(card.OnBuyClick, "buy_" + id);
    Subscriptions().Redispatch(card.OnBuyClick, OnBuyClick);
    Subscriptions().ListenEvent(card.OnTurnBackCardClicked, [this] { OnTurnBackCardsClick(); });
    _controllers.Add(id, shared);
    return card;
}

GuiControllerSubscriptionCard* GuiControllerSubscriptionsShopScreen::Card(const std::string& id) const {
    const auto* card = _controllers.Find(id);
    return card ? card->get() : nullptr;
}

Maybe<GuiControllerSubscriptionsShopScreen::OfferMatch>
GuiControllerSubscriptionsShopScreen::FindOfferWithSubscription(const std::string& subscriptionId,
                                                                const std::vector<Model::ActiveOffer>& activeOffers) {
    for (const Model::ActiveOffer& offer : activeOffers) {
        for (const Model::OfferProductDescription& product : offer.Products) {
            for (const Model::RewardThing& thing : product.Reward.GetAllThings()) {
                // Gives null for rewards of other kinds, which are passed over.
                const auto* subscription = std::get_if<Model::RewardThingSubscription>(&thing);
                if (subscription && subscription->SubscriptionId == subscriptionId) {
                    // Offer and product are copied into the pair, so the match outlives the list
                    // it was found in.
                    return OfferMatch{offer, product};
                }
            }
        }
    }
    return {};
}

// A click on one card turns them all. Each inverts its own side, so they stay in step only as long
// as they started on the same one.
void GuiControllerSubscriptionsShopScreen::OnTurnBackCardsClick() {
    for (const auto& [id, card] : _controllers) {
        card->TurnSide();
    }
}

} // namespace Qel::Lumo::Client
