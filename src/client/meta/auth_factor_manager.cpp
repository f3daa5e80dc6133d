/*
 * Keeps the player's identities and, when an account is added after the login, moves the
 * connection over to it. An account that leads to a player brings that player in; otherwise the
 * device's player is logged in and the account bound to it.
 */
#include "client/meta/auth_factor_manager.h"

#include "meta_engine/gateway_client/client/gateway_client.h"
#include "platform/services/preferences.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.Applications.Managers.Auth.AuthFactorManager");

Engine::InternalAuthFactor DeviceFactor(Preferences& preferences) {
    // A blank stored value counts as none and is replaced.
    if (Text::IsBlank(preferences.GetString(AuthFactorManager::InternalAuthFactorKey))) {
        preferences.SetString(AuthFactorManager::InternalAuthFactorKey, Engine::InternalAuthFactor::Generate().Value);
    }
    return Engine::InternalAuthFactor(preferences.GetString(AuthFactorManager::InternalAuthFactorKey));
}

} // namespace

AuthFactorManager::AuthFactorManager(Preferences& preferences, Maybe<std::string> playerId)
    : _preferences(preferences), _commandLinePlayerId(std::move(playerId)), _deviceFactor(DeviceFactor(preferences)) {}

void AuthFactorManager::AddAuthFactor(const Engine::AuthFactor& authFactor) {
    _externalFactors.push_back(authFactor);
    // Before `SetPlayerManager()` the account is only stored, for the login to pick up through
    // `GetPlayerAuthFactors()`. Afterwards the gateway client must be set too, since `TryAuth()`
    // uses it.
    if (_playerManager != nullptr) {
        TryAuth(authFactor);
    }
}

Engine::AuthFactors AuthFactorManager::GetPlayerAuthFactors() const {
    if (_commandLinePlayerId) {
        return {Engine::InternalAuthFactor(*_commandLinePlayerId)};
    }
    return {_externalFactors.empty() ? _deviceFactor : _externalFactors.front()};
}

void AuthFactorManager::ClearPlayerAuthFactors() {
    _preferences.DeleteKey(InternalAuthFactorKey);
    _externalFactors.clear();
}

// The factor is taken by value because `AddAuthFactor()` does not wait for the task, and a
// reference could dangle after the first suspension.
Task<> AuthFactorManager::TryAuth(Engine::AuthFactor authFactor) {
    try {
        _client->Disconnect();
        co_await _client->Connect();
        if (co_await TryAuthPlayerWithAccount()) {
            co_await _playerManager->Get(true);
            OnPlayerSwitched.Raise();
        } else {
            _client->Disconnect();
            // The device's player has to be logged in first, as the account is bound to whoever is
            // logged in.
            co_await _playerManager->Auth({_deviceFactor}, true);
            co_await _playerManager->Bind({authFactor});
        }
    } catch (...) {
        Log.Error(std::current_exception(), "Can't connect auth account. Internal error occured");
    }
}

Task<bool> AuthFactorManager::TryAuthPlayerWithAccount() {
    try {
        co_await _client->Player.Auth(GetPlayerAuthFactors(), false);
        co_return true;
    } catch (const Engine::MetaEngineException& error) {
        // These three cases return false, so `TryAuth()` goes on to bind the account. Any other
        // error reaches its catch, which logs it and binds nothing.
        if (error.ErrorCode() != Engine::ErrorCode::PlayerNotFound &&
            error.ErrorCode() != Engine::ErrorCode::AuthAmbiguousPlayers &&
            error.Message().find("Internal server error") == std::string::npos) {
            throw;
        }
    }
    co_return false;
}

} // namespace Qel::Lumo::Client
