/*
 * Queues analytics events in the player's own state until they are reported as sent. `Track`
 * numbers an event from a stored counter and files it under that number, `GetNotSentEvents` reads
 * the queue back, and `RemoveSentEvents` drops what has gone out. The counter lies beside the
 * queue, not in it, so emptying the queue does not make ids repeat.
 */
#include "meta_model/economy/meta_analytics.h"

#include <algorithm>

#include "base/clock.h"
#include "meta_engine/commons/ensure.h"
#include "meta_model/config/bundle_companion.h"
#include "meta_model/economy/bundle_access.h"

namespace Qel::Lumo::Meta::Model {

namespace {

const ItemId AnalyticsItemId{"analytics"};
const BundleKey SubscriptionKey{"subscription"};
const BundleKey EventIdSeqKey{"lid"};
const BundleKey EventStoreKey{"store"};
const BundleKey EventIdKey{"id"};
const BundleKey EventTransactionIdKey{"tx"};
const BundleKey EventNameKey{"name"};
const BundleKey EventTimeKey{"time"};
const BundleKey EventAttrsKey{"attr"};

PlayerAnalyticsEvent ReadEvent(const BundleSnapshot& event) {
    return {event[EventIdKey].AsInt(), event[EventTransactionIdKey].AsString(), event[EventNameKey].AsString(),
            event[EventTimeKey].AsDateTime(), event[EventAttrsKey].AsBundleSnapshot()};
}

} // namespace

MetaAnalytics MetaAnalytics::Create(const Player& player, std::string transactionId,
                                    Maybe<std::string> activeSubscriptionId, bool readonly) {
    MetaAnalytics analytics;
    analytics._events = FindOrCreateItem(player, AnalyticsItemId, readonly);
    analytics._transactionId = std::move(transactionId);
    analytics._activeSubscriptionId = std::move(activeSubscriptionId);
    return analytics;
}

std::vector<PlayerAnalyticsEvent> MetaAnalytics::GetNotSentEvents(Maybe<int> lastSentEventId) const {
    std::vector<PlayerAnalyticsEvent> events;
    if (!_events || !_events->Contains(EventStoreKey)) {
        return events;
    }
    for (const auto& [key, value] : _events->Get(EventStoreKey).AsBundleSnapshot()) {
        // Without a last sent id the bound is -1, which lets every event through, since `Track`
        // numbers them from 1.
        if (auto event = ReadEvent(value.AsBundleSnapshot()); event.Id > lastSentEventId.GetOrElse(-1)) {
            events.push_back(std::move(event));
        }
    }
    // Makes the result independent of the order in which the store yields its keys.
    std::ranges::sort(events, {}, &PlayerAnalyticsEvent::Id);
    return events;
}

void MetaAnalytics::Track(std::string_view eventName, const Bundle& eventAttrs) {
    Ensure::NotBlank(eventName, "eventName");
    // This writes into the caller's own bundle, and must come before the snapshot below to be part
    // of the event.
    BundleCompanion::SetIfPresent(eventAttrs, SubscriptionKey, _activeSubscriptionId);
    Ensure::That(_events.HasValue(), "MetaAnalytics is readonly.");

    // A missing counter gives the first event id 1. With 4 stored the next is 5, even if events 1
    // to 4 are already removed.
    const int id = _events->GetAsInt(EventIdSeqKey, 0) + 1;
    _events->Set(EventIdSeqKey, id);
    const BundleSnapshot event{{EventIdKey, id},
                               {EventTransactionIdKey, _transactionId},
                               {EventNameKey, eventName},
                               {EventTimeKey, Clock::UtcNow()},
                               {EventAttrsKey, eventAttrs.CreateSnapshot()}};
    (_events->Self() / EventStoreKey).Set(id, event);
}

// Loops over the copy from `GetNotSentEvents`, so removals cannot disturb the iteration. Without
// an item that copy is empty, and `_events` is not dereferenced.
void MetaAnalytics::RemoveSentEvents(int lastSentEventId) {
    for (const auto& event : GetNotSentEvents({})) {
        if (event.Id <= lastSentEventId) {
            (_events->Self() / EventStoreKey).Remove(event.Id);
        }
    }
}

VoidMetaAnalytics& VoidMetaAnalytics::Instance() {
    static VoidMetaAnalytics instance;
    return instance;
}

void AnalyticsReason::FillAnalyticsEventAttrs(const Bundle& eventAttr) const {
    // A value already set under the same key is overwritten.
    for (const auto& [key, value] : _attributes) {
        eventAttr.Set(key, value);
    }
}

} // namespace Qel::Lumo::Meta::Model
