#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/core/events/subscribe_aggregator.h"
#include "client/core/locked_content.h"
#include "client/meta/player_facade.h"

namespace Qel::Platform {
class DiContainer;
}

namespace Qel::Lumo::Shared {
class IResourceContextManager;
}

namespace Qel::Lumo::Client {

class VisitedCalendarsStorage;

/// Counts one kind of thing that waits for the player.
class IAttentionMarkerTracker {
public:
    virtual ~IAttentionMarkerTracker() = default;
    virtual int GetAttentionsCount() const = 0;
};

/// Knows how many things wait for the player behind the badges of one kind.
class IAttentionMarkerResolver {
public:
    virtual ~IAttentionMarkerResolver() = default;
    virtual int Get(const std::string& id) const = 0;
    /// Takes what it counts with, for itself and its tree.
    virtual void Inject(DiContainer& container) = 0;
    virtual const std::string& Name() const = 0;
};

/// Gives the "new" badges their counts, and tells them when to ask again.
class IAttentionMarkerService {
public:
    virtual ~IAttentionMarkerService() = default;

    virtual GameEvent<>& OnChangeAttentions() = 0;
    virtual void Activate() = 0;
    /// Throws for a resolver that is not registered.
    virtual int GetAttentionsCount(const IAttentionMarkerResolver& resolver, const std::string& id) const = 0;
    /// Null for a name that no registered resolver has.
    virtual const IAttentionMarkerResolver* FindResolver(const std::string& name) const = 0;
};

/// Registers the resolvers of "attentionMarkers/AttentionMarkerResolversCollection.asset" and raises
/// `OnChangeAttentions` on every change of the player, a calendar visit and a content unlock.
class AttentionMarkerService final : public IAttentionMarkerService {
public:
    struct Services {
        DiContainer& container;
        IPlayerManagerHighLevel& playerManager;
        Shared::IResourceContextManager& resources;
        VisitedCalendarsStorage& visitedCalendars;
        ITutorialLockedContentManager& tutorialLock;
    };

    explicit AttentionMarkerService(Services services) : _services(services) {}

    void Registry(std::shared_ptr<IAttentionMarkerResolver> resolver);

    GameEvent<>& OnChangeAttentions() override { return _onChangeAttentions; }
    void Activate() override;
    int GetAttentionsCount(const IAttentionMarkerResolver& resolver, const std::string& id) const override;
    const IAttentionMarkerResolver* FindResolver(const std::string& name) const override;

private:
    Services _services;
    std::vector<std::shared_ptr<IAttentionMarkerResolver>> _resolvers;
    GameEvent<> _onChangeAttentions;
    SubscribeAggregator _subscriptions;
};

} // namespace Qel::Lumo::Client
