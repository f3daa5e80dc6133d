/*
 * Signs players in by their factors and attaches new factors to them. Lookup and creation both end
 * in Authorize, which issues a fresh token for the player found or made.
 */
#include "meta_engine/server/auth/auth_service.h"

#include "meta_engine/server/persistence/repositories.h"

namespace Qel::Meta::Engine {

AuthResult AuthService::AuthExist(const AuthFactors& factors) const {
    AuthorisedPlayers players = _repository.FindPlayersBy(factors);
    if (players.empty()) {
        return PlayerNotFound();
    }
    // No token is issued here; the caller gets all the matches.
    if (players.size() > 1) {
        return AmbiguousPlayers{std::move(players)};
    }
    return Authorize(players.front());
}

Authorized AuthService::AuthNewPlayer(const AuthFactors& factors) const {
    return Authorize(
        _repository.CreateNewPlayer(factors.empty() ? AuthFactors{InternalAuthFactor::Generate()} : factors));
}

Authorized AuthService::Authorize(const AuthorizedPlayer& player) const {
    return {player.PlayerId, _tokenService.CreateAuthToken(player.PlayerId), player.UsedFactors};
}

bool BindPlayerService::Bind(const PlayerId& playerId, const AuthFactors& factors) const {
    // The order matters: evaluation stops at the first failed test, so nothing is added for an
    // empty list or a kind already present.
    return !factors.empty() && _repository.GetPlayerAuthFactorCountForTypes(playerId, factors) == 0 &&
           _repository.AddAuthFactors(playerId, factors);
}

} // namespace Qel::Meta::Engine
