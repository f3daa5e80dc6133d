/*
 * Signs the player in to the game services and turns the account id into an auth factor.
 * Authenticate either starts a sign-in or, for a player already signed in, answers directly. Both
 * ways end in HandleAnswer, which adds the factor on success and then tells the listeners.
 */
#include "client/meta/platform_games_sign_in.h"

#include "client/meta/auth_factor_manager.h"
#include "platform/services/mobile_services.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.Meta.PlatformGamesSocialNetworkManager");

}

bool PlatformGamesSocialNetworkManager::IsAuthenticated() const {
    return _gameServices.IsSignedIn();
}

void PlatformGamesSocialNetworkManager::Activate() {
    _gameServices.Activate();
}

void PlatformGamesSocialNetworkManager::Authenticate(bool silent) {
    if (!IsAuthenticated()) {
        _gameServices.SignIn(
            silent, [self = Handle<PlatformGamesSocialNetworkManager>(this)](bool success, const std::string& error) {
                // The answer may come after this object is gone; the handle is then empty.
                if (self) {
                    self->HandleAnswer(success, error);
                }
            });
    } else if (!_isReady) {
        HandleAnswer(true, {});
    }
}

void PlatformGamesSocialNetworkManager::HandleAnswer(bool success, const std::string& error) {
    if (success) {
        Log.Info("Game services account id is received");
        _authFactorManager.AddAuthFactor(Engine::GoogleAuthFactor(_gameServices.AccountId()));
    } else {
        Log.Info("Game services did not authorize the app: {0}", error);
    }
    // Set on failure too: ready means answered, not signed in.
    _isReady = true;
    _onAuthenticated.Dispatch(this, success);
}

} // namespace Qel::Lumo::Client
