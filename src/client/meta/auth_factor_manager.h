#pragma once

#include "base/signal.h"
#include "client/meta/player_facade.h"

namespace Qel::Platform {
class Preferences;
}

namespace Qel::Meta::Engine {
class GatewayClient;
}

namespace Qel::Lumo::Client {

/// The identities by which the meta server knows this device's player.
class IAuthFactorManager {
public:
    virtual ~IAuthFactorManager() = default;

    /// After the login, this switches to the account's player, or ties the account to the present one if it has none.
    virtual void AddAuthFactor(const Engine::AuthFactor& authFactor) = 0;
    /// One identity: the command line's, else the first account, else the device's own.
    virtual Engine::AuthFactors GetPlayerAuthFactors() const = 0;
    /// The next start is a new player's.
    virtual void ClearPlayerAuthFactors() = 0;

    virtual void SetPlayerManager(IPlayerManagerHighLevel& playerManager) = 0;
    virtual void SetGatewayClient(Engine::GatewayClient& client) = 0;

    /// The facade now holds another player, whom the screens must start anew with.
    Signal<> OnPlayerSwitched;
};

class AuthFactorManager final : public IAuthFactorManager {
public:
    static constexpr const char* InternalAuthFactorKey = "internal_auth_factor";

    /// Makes and stores the device's identity if there is none. `playerId` is what "--playerId" gave.
    AuthFactorManager(Preferences& preferences, Maybe<std::string> playerId);

    void AddAuthFactor(const Engine::AuthFactor& authFactor) override;
    Engine::AuthFactors GetPlayerAuthFactors() const override;
    void ClearPlayerAuthFactors() override;
    void SetPlayerManager(IPlayerManagerHighLevel& playerManager) override { _playerManager = &playerManager; }
    void SetGatewayClient(Engine::GatewayClient& client) override { _client = &client; }

private:
    Task<> TryAuth(Engine::AuthFactor authFactor);
    /// Whether exactly one player has the identity. The connection is then that player's.
    Task<bool> TryAuthPlayerWithAccount();

    Preferences& _preferences;
    Maybe<std::string> _commandLinePlayerId;
    Engine::InternalAuthFactor _deviceFactor;
    Engine::AuthFactors _externalFactors;
    IPlayerManagerHighLevel* _playerManager = nullptr;
    Engine::GatewayClient* _client = nullptr;
};

} // namespace Qel::Lumo::Client
