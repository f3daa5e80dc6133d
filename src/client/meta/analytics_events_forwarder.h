#pragma once

#include "client/meta/player_facade.h"

namespace Qel::Lumo::Client {

class LumoPlayerManager;

/// Passes on the analytics events that the meta rules left in the player's state. Analytics implements it, so that the
/// meta game does not depend on analytics.
class IAnalyticsEventsForwarder {
public:
    virtual ~IAnalyticsEventsForwarder() = default;

    /// Gives the player as it is afterwards.
    virtual Task<SharedPlayer> PushAnalyticsUpdates(SharedPlayer player, LumoPlayerManager& playerManager) = 0;
};

} // namespace Qel::Lumo::Client
