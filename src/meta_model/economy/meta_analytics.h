#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "meta_engine/model/player.h"
#include "meta_model/namespaces.h"

namespace Qel::Lumo::Meta::Model {

/// An analytics event that waits in the player's state until the client has forwarded it.
struct PlayerAnalyticsEvent {
    int Id = 0;
    std::string TransactionId;
    std::string Name;
    DateTime CreatedAt;
    BundleSnapshot Attrs;
};

/// Where the rules record their analytics events.
class IMetaAnalytics {
public:
    virtual ~IMetaAnalytics() = default;

    /// The events after `lastSentEventId`, oldest first.
    virtual std::vector<PlayerAnalyticsEvent> GetNotSentEvents(Maybe<int> lastSentEventId) const = 0;
    virtual void Track(std::string_view eventName, const Bundle& eventAttrs) = 0;
    virtual void RemoveSentEvents(int lastSentEventId) = 0;
};

/// Keeps the events in the player's item "analytics". Their ids only grow.
class MetaAnalytics final : public IMetaAnalytics {
public:
    static MetaAnalytics Create(const Player& player, std::string transactionId,
                                Maybe<std::string> activeSubscriptionId, bool readonly);

    std::vector<PlayerAnalyticsEvent> GetNotSentEvents(Maybe<int> lastSentEventId) const override;
    void Track(std::string_view eventName, const Bundle& eventAttrs) override;
    void RemoveSentEvents(int lastSentEventId) override;

private:
    MetaAnalytics() = default;

    Maybe<Item> _events;
    std::string _transactionId;
    Maybe<std::string> _activeSubscriptionId;
};

/// Records nothing.
class VoidMetaAnalytics final : public IMetaAnalytics {
public:
    static VoidMetaAnalytics& Instance();

    std::vector<PlayerAnalyticsEvent> GetNotSentEvents(Maybe<int>) const override { return {}; }
    void Track(std::string_view, const Bundle&) override {}
    void RemoveSentEvents(int) override {}
};

/// Says why something happened, as attributes for the event that records it.
class AnalyticsReason {
public:
    AnalyticsReason() = default;
    explicit AnalyticsReason(BundleSnapshot attributes) : _attributes(std::move(attributes)) {}

    void FillAnalyticsEventAttrs(const Bundle& eventAttr) const;

private:
    BundleSnapshot _attributes;
};

} // namespace Qel::Lumo::Meta::Model
