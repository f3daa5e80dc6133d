#pragma once

#include "meta_engine/server/auth/auth_token_service.h"

namespace Qel::Meta::Engine {

class IAuthRepository;

/// Finds or creates the player of some factors, and issues its session token.
class AuthService {
public:
    AuthService(IAuthRepository& repository, AuthTokenService tokenService)
        : _repository(repository), _tokenService(std::move(tokenService)) {}

    AuthResult AuthExist(const AuthFactors& factors) const;
    /// Without factors, the player gets a new internal one.
    Authorized AuthNewPlayer(const AuthFactors& factors) const;

private:
    Authorized Authorize(const AuthorizedPlayer& player) const;

    IAuthRepository& _repository;
    AuthTokenService _tokenService;
};

/// Attaches further factors to a player.
class BindPlayerService {
public:
    explicit BindPlayerService(IAuthRepository& repository) : _repository(repository) {}

    /// Refuses a factor of a kind that the player has already.
    bool Bind(const PlayerId& playerId, const AuthFactors& factors) const;

private:
    IAuthRepository& _repository;
};

} // namespace Qel::Meta::Engine
