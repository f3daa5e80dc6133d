/*
 * Runs each player's timed offers, whose state lives in the player's items under the offer's id.
 * Update drives the changes: it tests running offers for invalidation and activates others when
 * they are due. GetActiveOffers just reads that state, and MarkOfferAsShowed stores the time from
 * which the next forced showing is counted. Invalidation is final here, because both Update and
 * the listing skip such offers and no method resets the state.
 */
#include "meta_model/economy/shops/offers.h"

#include "meta_model/config/bundle_companion.h"
#include "meta_model/economy/sequences.h"
#include "meta_model/economy/within.h"
#include "meta_model/liveops/quests/script_contexts.h"

namespace Qel::Lumo::Meta::Model {
namespace {

const BundleKey ActivatedAtKey{"activated"};
const BundleKey StateKey{"state"};
const BundleKey LastForceShowedKey{"lastForceShowed"};
const BundleKey ProductsKey{"products"};
const BundleKey PurchasesCountKey{"purchases"};

} // namespace

PlayerOffer::PlayerOffer(const Player& player, std::shared_ptr<const OfferDescription> description)
    : _description(std::move(description)), _backedBundle(player.Items(), ItemId(_description->Id)) {}

Maybe<DateTime> PlayerOffer::ActivatedAt() const {
    return BundleValueProviderCompanion::FindAsDateTime(_backedBundle, ActivatedAtKey);
}

OfferState PlayerOffer::State() const {
    return static_cast<OfferState>(_backedBundle.GetAsInt(StateKey, 0));
}

Maybe<DateTime> PlayerOffer::LastForceShowed() const {
    return BundleValueProviderCompanion::FindAsDateTime(_backedBundle, LastForceShowedKey);
}

int PlayerOffer::PurchasesCount() const {
    return _backedBundle.GetAsInt(PurchasesCountKey, 0);
}

int PlayerOffer::GetPurchasesCount(const std::string& productId) const {
    // The same key is used at two levels: here under the product's id, and directly on the offer
    // for its overall count.
    return LazyBundle(LazyBundle(_backedBundle, ProductsKey), productId).GetAsInt(PurchasesCountKey, 0);
}

bool PlayerOffer::IsActive(DateTime now) const {
    const auto activatedAt = ActivatedAt();
    // Compares just the end of the run, not its beginning, so a time before the activation also
    // counts as active. IsDue relies on this.
    return activatedAt && *activatedAt + _description->Duration >= now;
}

void PlayerOffer::TryActivate(DateTime now, IScriptEngine& scriptEngine,
                              IQuestLifecycleContext& lifecycleContext) const {
    const auto& condition = _description->ActivateCondition;
    // The order matters, because TryInvalidate stores its result. It runs once the activation
    // condition holds, and can then end an offer for good before it was ever shown.
    if ((!condition || scriptEngine.EvalExpressionAsBool(*condition, lifecycleContext)) &&
        !TryInvalidate(scriptEngine, lifecycleContext)) {
        _backedBundle.Set(ActivatedAtKey, now);
        // A new run puts the products back on sale and allows a forced showing at once. The
        // offer's overall purchase count is kept.
        _backedBundle.Remove(ProductsKey);
        _backedBundle.Remove(LastForceShowedKey);
    }
}

bool PlayerOffer::TryInvalidate(IScriptEngine& scriptEngine, IQuestLifecycleContext& lifecycleContext) const {
    const auto& condition = _description->InvalidateCondition;
    // An offer without this condition is never invalidated.
    if (!condition || !scriptEngine.EvalExpressionAsBool(*condition, lifecycleContext)) {
        return false;
    }
    _backedBundle.Set(StateKey, static_cast<int>(OfferState::Invalidated));
    return true;
}

OffersManager::OffersManager(const Player& player, const std::shared_ptr<const OfferDescriptions>& offerDescriptions,
                             std::shared_ptr<const EventDescriptions> events)
    : _events(std::move(events)) {
    for (const OfferDescription& description : *offerDescriptions) {
        _offers.emplace_back(player, Within(offerDescriptions, description));
    }
}

std::vector<ActiveOffer> OffersManager::GetActiveOffers(DateTime now) const {
    std::vector<ActiveOffer> listed;
    for (const PlayerOffer& offer : _offers) {
        if (offer.State() == OfferState::Invalidated || !offer.ActivatedAt()) {
            continue;
        }
        const OfferDescription& description = offer.Description();
        // An offer not yet shown in this run counts from the earliest date, so its forced showing
        // is due at once; without a period it is never forced. With a period of 6 hours and a
        // showing at 10:00, the next is due from 16:00.
        ActiveOffer active{
            .Description = offer._description,
            .ExpiresAt = *offer.ActivatedAt() + description.Duration,
            .NeedToForceShow =
                description.ForceShowPeriod &&
                now - offer.LastForceShowed().GetOrElse(DateTime::MinValue()) >= *description.ForceShowPeriod,
            .Event = description.EventId.Map([this](const std::string& id) { return GetEvent(*_events, id); }),
            .Products = description.Products,
        };
        // Works on the copied list, so the shared description keeps its products. One purchase
        // removes a product until the next activation clears the counts.
        std::erase_if(active.Products,
                      [&offer](const auto& product) { return offer.GetPurchasesCount(product.Id) != 0; });
        // An offer whose products are all bought is no longer listed, yet it stays active for
        // Update until its time runs out.
        if (active.ExpiresAt > now && !active.Products.empty()) {
            listed.push_back(std::move(active));
        }
    }
    return listed;
}

void OffersManager::Update(DateTime now, IScriptEngine& scriptEngine, IQuestLifecycleContext& lifecycleContext) const {
    for (const PlayerOffer& offer : _offers) {
        if (offer.State() == OfferState::Invalidated) {
            continue;
        }
        if (offer.IsActive(now)) {
            offer.TryInvalidate(scriptEngine, lifecycleContext);
        } else if (IsDue(offer, now)) {
            offer.TryActivate(now, scriptEngine, lifecycleContext);
        }
    }
}

bool OffersManager::IsDue(const PlayerOffer& offer, DateTime now) const {
    if (const auto& eventId = offer.Description().EventId) {
        const EventDescription& event = GetEvent(*_events, *eventId);
        // Allows one run for each occurrence of the event, by asking whether the last run ended
        // before the event began. For an event from day 10 and a duration of 2 days, a run from
        // day 3 ended on day 5, so the offer is due; one from day 11 ends on day 13, so it is not
        // due again even after expiring.
        return event.IsActive(now) && !offer.IsActive(event.StartDate);
    }
    // Without an event the offer runs once, as the activation time stays stored after it expires.
    return !offer.ActivatedAt();
}

void OffersManager::MarkOfferAsShowed(const std::string& offerId, DateTime now) const {
    // FindSingle also rejects two offers with the same id, so the time cannot land on the wrong
    // one.
    const auto* offer =
        FindSingle(_offers, [&offerId](const PlayerOffer& each) { return each.Description().Id == offerId; });
    Ensure::That(offer != nullptr, "Offer not found: " + offerId);
    offer->_backedBundle.Set(LastForceShowedKey, now);
}

} // namespace Qel::Lumo::Meta::Model
