#pragma once

#include "client/analytics/global_properties.h"
#include "client/meta/analytics_events_forwarder.h"
#include "client/meta/player_manager.h"
#include "client/meta/player_storage.h"
#include "shared/matchmaking/game_settings.h"

namespace Qel::Lumo::Meta::Model {
struct PlayerAnalyticsEvent;
}

namespace Qel::Lumo::Client {

/// How far this device has got with one player's events.
struct PlayerMetaAnalyticsEventsForwarderDataHolder {
    Maybe<int> LastSentEventId;

    void Describe(Fields& fields) { fields("LastSentEventId", LastSentEventId); }
};

/// Sends on the analytics events that the meta rules left in the player's state, each once, and has the server drop
/// them.
class PlayerMetaAnalyticsEventsForwarder final : public IAnalyticsEventsForwarder {
public:
    PlayerMetaAnalyticsEventsForwarder(GameEnvironmentKind environmentKind, Preferences& preferences,
                                       IAnalyticsClient& analyticsClient);

    /// Gives the player as it is afterwards. An event that analytics refuses is logged and passed over.
    Task<SharedPlayer> PushAnalyticsUpdates(SharedPlayer player, LumoPlayerManager& playerManager) override;

private:
    void SendEvent(const Model::PlayerAnalyticsEvent& event);

    IAnalyticsClient& _analyticsClient;
    PlayerLocalDataStorage<PlayerMetaAnalyticsEventsForwarderDataHolder> _localData;
};

} // namespace Qel::Lumo::Client
