#pragma once

#include "client/core/social_network_manager.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class IGameServices;
}

namespace Qel::Lumo::Client {

class IAuthFactorManager;

/// Signs in to the device's game services, and hands the account on as a login identity.
class PlatformGamesSocialNetworkManager final : public ISocialNetworkManager, public Trackable {
public:
    PlatformGamesSocialNetworkManager(IAuthFactorManager& authFactorManager, IGameServices& gameServices)
        : _authFactorManager(authFactorManager), _gameServices(gameServices) {}

    bool IsReady() const override { return _isReady; }
    bool IsAuthenticated() const override;
    GameEvent<GameEventSimpleArg<bool>>& OnAuthenticated() override { return _onAuthenticated; }
    void Activate() override;
    /// The first call always answers; a later one does nothing for a player who is signed in.
    void Authenticate(bool silent) override;

private:
    void HandleAnswer(bool success, const std::string& error);

    IAuthFactorManager& _authFactorManager;
    IGameServices& _gameServices;
    GameEvent<GameEventSimpleArg<bool>> _onAuthenticated;
    bool _isReady = false;
};

} // namespace Qel::Lumo::Client
