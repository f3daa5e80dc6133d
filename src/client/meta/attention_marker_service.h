#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/core/events/subscribe_aggregator.h"
#include "client/core/locked_content.h"
#include "client/meta/player_facade.h"

namespace Qel::Lumo::Client {

/// Knows how many things wait for the player behind the badges of one kind.
class IAttentionMarkerResolver {
public:
    virtual ~IAttentionMarkerResolver() = default;
    virtual int Get(const std::string& id) const = 0;
};

/// Gives the "new" badges their counts, and tells them when to ask again.
class IAttentionMarkerService {
public:
    virtual ~IAttentionMarkerService() = default;

    virtual GameEvent<>& OnChangeAttentions() = 0;
    virtual void Activate() = 0;
    /// Throws for a resolver that is not registered.
    virtual int GetAttentionsCount(const IAttentionMarkerResolver& resolver, const std::string& id) const = 0;
};

class AttentionMarkerService final : public IAttentionMarkerService {
public:
    AttentionMarkerService(IPlayerManagerHighLevel& playerManager, ITutorialLockedContentManager& tutorialLock)
        : _playerManager(playerManager), _tutorialLock(tutorialLock) {}

    void Registry(std::shared_ptr<const IAttentionMarkerResolver> resolver) {
        _resolvers.push_back(std::move(resolver));
    }

    GameEvent<>& OnChangeAttentions() override { return _onChangeAttentions; }
    void Activate() override;
    int GetAttentionsCount(const IAttentionMarkerResolver& resolver, const std::string& id) const override;

private:
    IPlayerManagerHighLevel& _playerManager;
    ITutorialLockedContentManager& _tutorialLock;
    std::vector<std::shared_ptr<const IAttentionMarkerResolver>> _resolvers;
    GameEvent<> _onChangeAttentions;
    SubscribeAggregator _subscriptions;
};

} // namespace Qel::Lumo::Client
