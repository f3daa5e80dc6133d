#pragma once

#include "client/core/events/subscribe_aggregator.h"
#include "client/core/utils/lifetime_hooks.h"
#include "meta_model/items/faction.h"

namespace Qel::Lumo::Client {

class IPlayerManagerHighLevel;

/// The faction whose drop team the lobby shows. Each change is sent to the meta server as the player's current faction.
class FactionViewService final : public IDisposable {
public:
    explicit FactionViewService(IPlayerManagerHighLevel& playerManager);

    /// Notifies only when the faction changes.
    NotifierProperty<Model::Faction>& CurrentFaction() { return _currentFaction; }
    /// Takes a faction that the player has unlocked; anything else changes nothing.
    void Set(const Maybe<Model::Faction>& faction);
    void Dispose() override { _subscriptions.Unsubscribe(); }

private:
    void SendCurrentFaction(Model::Faction faction);

    IPlayerManagerHighLevel& _playerManager;
    NotifierProperty<Model::Faction> _currentFaction;
    SubscribeAggregator _subscriptions;
};

} // namespace Qel::Lumo::Client
