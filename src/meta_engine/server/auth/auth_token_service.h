#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/fields.h"
#include "meta_engine/commons/try.h"
#include "meta_engine/gateway_client/protocol/auth.h"

namespace Qel::Meta::Engine {

class ISettingsRepository;

/// What a session token says: who logged in, and when.
struct AuthToken {
    Engine::PlayerId PlayerId;
    DateTime CreatedAt;

    /// "player|ticks".
    std::string ToString() const;
    static Try<AuthToken> Parse(std::string_view text);

    /// One from the future counts as expired too.
    bool IsExpired(DateTime now, TimeSpan duration) const;
};

/// The keys of session tokens. A server makes them once and keeps them among its settings.
struct AuthTokenSettings {
    Bytes AesKey;
    Bytes AesIv;
    std::vector<std::string> HmacSalt;
    Bytes HmacKey;
    TimeSpan AuthTokenDuration;

    static AuthTokenSettings Generate(TimeSpan authTokenDuration = TimeSpan::FromHours(1), std::size_t hmacKeySize = 32,
                                      std::size_t hmacSaltSize = 32, int hmacSaltCount = 10);

    void Describe(Fields& fields);
};

namespace AuthTokenSettingsCompanion {

inline constexpr const char* Key = "AuthTokenSettings";

/// Throws when none are stored.
AuthTokenSettings GetAuthTokenSettings(ISettingsRepository& settings);
void SetAuthTokenSettings(ISettingsRepository& settings, const AuthTokenSettings& authTokenSettings);

} // namespace AuthTokenSettingsCompanion

/// Makes and checks session tokens: Base64 of a two-byte length, the encrypted text and the text's signature.
/// Any thread may use it.
class AuthTokenService {
public:
    explicit AuthTokenService(AuthTokenSettings settings) : _settings(std::move(settings)) {}

    AuthTokenEncrypted CreateAuthToken(const PlayerId& playerId, Maybe<DateTime> now = {}) const;

    /// Throws `AuthException`. Whatever is wrong with a forged token, the forger learns only "Bad signature".
    AuthToken DecryptAuthToken(const AuthTokenEncrypted& authTokenEncrypted, Maybe<DateTime> now = {}) const;

private:
    Bytes Sign(const std::string& text) const;
    Maybe<std::string> FindSignedText(const AuthTokenEncrypted& token) const;

    AuthTokenSettings _settings;
};

} // namespace Qel::Meta::Engine
