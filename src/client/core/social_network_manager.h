#pragma once

#include "client/core/events/game_event.h"

namespace Qel::Lumo::Client {

/// Sign-in to the device's game services.
class ISocialNetworkManager {
public:
    virtual ~ISocialNetworkManager() = default;

    /// A sign-in has answered, successfully or not.
    virtual bool IsReady() const = 0;
    virtual bool IsAuthenticated() const = 0;
    /// Raised with whether the sign-in succeeded.
    virtual GameEvent<GameEventSimpleArg<bool>>& OnAuthenticated() = 0;

    virtual void Activate() = 0;
    virtual void Authenticate(bool silent) = 0;
};

} // namespace Qel::Lumo::Client
