#pragma once

#include "meta_engine/model/player.h"
#include "meta_engine/server/scripts.h"
#include "meta_model/config/lazy_bundle.h"
#include "meta_model/economy/rewards_container.h"
#include "meta_model/liveops/events.h"

namespace Qel::Lumo::Meta::Model {

class IQuestLifecycleContext;

namespace OfferKeys {
inline const BundleKey ActivateCondition{"activation/condition"};
}

enum class OfferState : std::int32_t { Initial, Invalidated };

/// One store product of an offer.
struct OfferProductDescription {
    std::string Id;
    std::string Sku;
    /// The product whose price is shown as the old one.
    Maybe<std::string> BaseSku;
    Maybe<std::string> Benefit;
    RewardsContainer Reward;
};

/// Products that are on sale to a player for a while.
struct OfferDescription {
    std::string Id;
    Maybe<std::string> Group;
    /// With an event the offer comes once in each of its runs; without, once ever.
    Maybe<std::string> EventId;
    Maybe<ScriptDescriptor> ActivateCondition;
    /// Once it holds, the offer is gone for good.
    Maybe<ScriptDescriptor> InvalidateCondition;
    /// How often the lobby shows it unasked.
    Maybe<TimeSpan> ForceShowPeriod;
    TimeSpan Duration;
    std::vector<OfferProductDescription> Products;
};

using OfferDescriptions = std::vector<OfferDescription>;

/// An offer as the screens list it.
struct ActiveOffer {
    std::shared_ptr<const OfferDescription> Description;
    DateTime ExpiresAt;
    bool NeedToForceShow = false;
    Maybe<EventDescription> Event;
    /// Those not yet bought in this activation.
    std::vector<OfferProductDescription> Products;

    const std::string& Id() const { return Description->Id; }
};

/// One offer's state for one player.
class PlayerOffer {
public:
    PlayerOffer(const Player& player, std::shared_ptr<const OfferDescription> description);

    const OfferDescription& Description() const { return *_description; }
    Maybe<DateTime> ActivatedAt() const;
    OfferState State() const;
    Maybe<DateTime> LastForceShowed() const;
    /// Over all activations.
    int PurchasesCount() const;
    /// In the present activation.
    int GetPurchasesCount(const std::string& productId) const;
    bool IsActive(DateTime now) const;

private:
    friend class OffersManager;

    void TryActivate(DateTime now, IScriptEngine& scriptEngine, IQuestLifecycleContext& lifecycleContext) const;
    bool TryInvalidate(IScriptEngine& scriptEngine, IQuestLifecycleContext& lifecycleContext) const;

    std::shared_ptr<const OfferDescription> _description;
    LazyBundle _backedBundle;
};

/// All of one player's offers, in configured order.
class OffersManager {
public:
    OffersManager(const Player& player, const std::shared_ptr<const OfferDescriptions>& offerDescriptions,
                  std::shared_ptr<const EventDescriptions> events);

    const std::vector<PlayerOffer>& Offers() const { return _offers; }
    std::vector<ActiveOffer> GetActiveOffers(DateTime now) const;

    void Update(DateTime now, IScriptEngine& scriptEngine, IQuestLifecycleContext& lifecycleContext) const;
    void MarkOfferAsShowed(const std::string& offerId, DateTime now) const;

private:
    bool IsDue(const PlayerOffer& offer, DateTime now) const;

    std::vector<PlayerOffer> _offers;
    std::shared_ptr<const EventDescriptions> _events;
};

} // namespace Qel::Lumo::Meta::Model
