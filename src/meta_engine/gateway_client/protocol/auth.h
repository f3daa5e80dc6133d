#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "meta_engine/commons/errors.h"
#include "meta_engine/model/ids.h"

namespace Qel::Meta::Engine {

/// The numbers are stored.
enum class AuthFactorKind { Internal = 0, Google = 1, GameCenterPlayerId = 2 };

/// One proof of who a player is. Its value is a secret: never log it.
struct AuthFactor {
    AuthFactorKind Kind = AuthFactorKind::Internal;
    std::string Value;

    bool operator==(const AuthFactor&) const = default;
};

/// The game's own token for this device.
struct InternalAuthFactor : AuthFactor {
    explicit InternalAuthFactor(std::string_view value)
        : AuthFactor{AuthFactorKind::Internal, Ensure::NotBlank(value, "value")} {}

    /// 32 random hexadecimal digits.
    static InternalAuthFactor Generate();
};

/// A platform account's sign-in token.
struct GoogleAuthFactor : AuthFactor {
    explicit GoogleAuthFactor(std::string_view value)
        : AuthFactor{AuthFactorKind::Google, Ensure::NotBlank(value, "value")} {}
};

struct GameCenterPlayerIdAuthFactor : AuthFactor {
    explicit GameCenterPlayerIdAuthFactor(std::string value)
        : AuthFactor{AuthFactorKind::GameCenterPlayerId, std::move(value)} {}
};

using AuthFactors = std::vector<AuthFactor>;

/// A session token as the server issued it. The client never looks inside.
struct AuthTokenEncrypted {
    std::string Value;
};

/// A player with the factors by which it was found.
struct AuthorizedPlayer {
    Engine::PlayerId PlayerId;
    AuthFactors UsedFactors;
};

using AuthorisedPlayers = std::vector<AuthorizedPlayer>;

/// The factors name exactly one player.
struct Authorized {
    Engine::PlayerId PlayerId;
    AuthTokenEncrypted AuthToken;
    AuthFactors UsedFactors;
};

struct PlayerNotFound {};

/// The factors name more than one player.
struct AmbiguousPlayers {
    AuthorisedPlayers Players;
};

using AuthResult = std::variant<PlayerNotFound, Authorized, AmbiguousPlayers>;

struct BindResult {
    bool IsSuccess = false;
};

/// A token or a login was refused.
class AuthException : public MetaEngineException {
public:
    explicit AuthException(std::string message)
        : MetaEngineException(Engine::ErrorCode::AuthError, std::move(message)) {}
    AuthException(std::string message, std::exception_ptr inner)
        : MetaEngineException(std::move(message), std::move(inner)) {}

    std::string_view TypeName() const override { return "AuthException"; }
};

/// The factors of a login belong to different players.
class AuthAmbiguousPlayersException : public MetaEngineException {
public:
    explicit AuthAmbiguousPlayersException(AuthorisedPlayers players)
        : MetaEngineException(Engine::ErrorCode::AuthAmbiguousPlayers, "Ambiguous players were found."),
          AmbiguousPlayers(std::move(players)) {}

    std::string_view TypeName() const override { return "AuthAmbiguousPlayersException"; }

    AuthorisedPlayers AmbiguousPlayers;
};

} // namespace Qel::Meta::Engine
