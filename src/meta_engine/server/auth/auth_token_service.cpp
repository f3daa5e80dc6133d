/*
 * Issues session tokens and checks them. The text of a token, a player id and a creation time, is
 * encrypted and signed, and both results are packed behind a short header into Base64. Reading
 * goes the other way: header, decryption, signature, format, then age, and a failure at any step
 * ends in an AuthException. The keys, salts and lifetime come from settings that are generated,
 * stored and loaded here, and tokens can be read only with the settings that made them.
 */
#include "meta_engine/server/auth/auth_token_service.h"

#include <algorithm>
#include <cstdint>

#include "base/clock.h"
#include "meta_engine/server/auth/crypto.h"
#include "meta_engine/server/persistence/repositories.h"

namespace Qel::Meta::Engine {
namespace {

constexpr std::size_t HeaderSize = 2;

/// Not a 16-bit integer: issued tokens have the length shifted by one bit in their second byte.
Bytes HeaderFor(std::size_t cipherLength) {
    // Both bytes keep just the low eight bits: a length of 48 gives 48 and 24, and 272 gives 16
    // and 136.
    return {static_cast<std::uint8_t>(cipherLength), static_cast<std::uint8_t>(cipherLength >> 1)};
}

/// Picks a text's salt. Changing it invalidates every issued token.
std::size_t SaltIndex(const std::string& text, std::size_t saltsCount) {
    constexpr std::size_t FoldedUnits = 10;
    constexpr std::uint32_t Multiplier = 397;
    std::uint32_t hash = 0;
    // Only the first ten UTF-16 units count. The arithmetic is unsigned, so it wraps instead of
    // overflowing. For "ab" the hash goes from 97 to 38415, which picks salt 3 of 4.
    for (const char16_t unit : Text::ToUtf16(Text::IsBlank(text) ? "" : text).substr(0, FoldedUnits)) {
        hash = (hash * Multiplier) ^ unit;
    }
    // The hash is read as signed and widened before taking the absolute value, because the
    // smallest 32-bit integer has no positive counterpart in 32 bits.
    const auto magnitude = static_cast<std::size_t>(std::abs(std::int64_t{static_cast<std::int32_t>(hash)}));
    return CheckedRemainder(magnitude, saltsCount);
}

} // namespace

std::string AuthToken::ToString() const {
    // Parse splits at the same bar and wants exactly two parts, so a player id must not contain
    // one.
    return Format("{0}|{1}", PlayerId, CreatedAt.Ticks());
}

Try<AuthToken> AuthToken::Parse(std::string_view text) {
    const std::vector<std::string> parts = Text::Split(text, '|');
    const auto ticks = parts.size() == 2 ? Text::TryParseLong(parts[1]) : std::nullopt;
    // The range is checked before a DateTime is built from the ticks. A bad text is returned as a
    // failure, not thrown.
    if (!ticks || *ticks < 0 || *ticks > DateTime::MaxTicks || Text::IsBlank(parts[0])) {
        return Try<AuthToken>::Fail(std::make_exception_ptr(MetaEngineException("Wrong AuthToken format.")));
    }
    return Try<AuthToken>::Success({Engine::PlayerId(parts[0]), DateTime(*ticks)});
}

// Valid from the moment of creation up to, but not including, creation plus duration: a one-hour
// token of 12:00 has expired at 13:00. One created later than now counts as expired too.
bool AuthToken::IsExpired(DateTime now, TimeSpan duration) const {
    return now < CreatedAt || now - CreatedAt >= duration;
}

AuthTokenSettings AuthTokenSettings::Generate(TimeSpan authTokenDuration, std::size_t hmacKeySize,
                                              std::size_t hmacSaltSize, int hmacSaltCount) {
    AuthTokenSettings settings{Crypto::RandomBytes(Crypto::AesKeySize),
                               Crypto::RandomBytes(Crypto::AesBlockSize),
                               {},
                               Crypto::RandomBytes(hmacKeySize),
                               authTokenDuration};
    // Salts are kept as Base64 because Sign appends them to text. Sign needs at least one, so the
    // count must be positive.
    for (int index = 0; index < hmacSaltCount; ++index) {
        settings.HmacSalt.push_back(Text::ToBase64(Crypto::RandomBytes(hmacSaltSize)));
    }
    return settings;
}

// The settings are stored as MessagePack, where a field is known by its place, so changing this
// order would misread what is already stored.
void AuthTokenSettings::Describe(Fields& fields) {
    fields("AesKey", AesKey);
    fields("AesIv", AesIv);
    fields("HmacSalt", HmacSalt);
    fields("HmacKey", HmacKey);
    fields("AuthTokenDuration", AuthTokenDuration);
}

AuthTokenSettings AuthTokenSettingsCompanion::GetAuthTokenSettings(ISettingsRepository& settings) {
    const Maybe<Bytes> stored = settings.GetByteArraySetting(Key);
    // There is no fallback: settings must have been stored before the first load.
    if (!stored) {
        throw MetaEngineException("Auth token settings is not set.");
    }
    return FromMessagePack<AuthTokenSettings>(*stored);
}

void AuthTokenSettingsCompanion::SetAuthTokenSettings(ISettingsRepository& settings,
                                                      const AuthTokenSettings& authTokenSettings) {
    settings.SetByteArraySetting(Key, ToMessagePack(authTokenSettings));
}

// The bytes are the header, the cipher and then the signature. The signature covers the plain
// text, not the cipher.
AuthTokenEncrypted AuthTokenService::CreateAuthToken(const PlayerId& playerId, Maybe<DateTime> now) const {
    const std::string text = AuthToken{playerId, now.GetOrElse(Base::Clock::UtcNow)}.ToString();
    const Bytes cipher = Crypto::AesEncrypt(_settings.AesKey, _settings.AesIv, Text::AsBytes(text));
    Bytes bytes = HeaderFor(cipher.size());
    std::ranges::copy(cipher, std::back_inserter(bytes));
    std::ranges::copy(Sign(text), std::back_inserter(bytes));
    return {Text::ToBase64(bytes)};
}

AuthToken AuthTokenService::DecryptAuthToken(const AuthTokenEncrypted& authTokenEncrypted, Maybe<DateTime> now) const {
    // The signature is checked before the text is parsed, so only text signed with these settings
    // reaches Parse.
    const Maybe<std::string> text = FindSignedText(authTokenEncrypted);
    if (!text) {
        throw AuthException("Bad signature");
    }
    const Try<AuthToken> token = AuthToken::Parse(*text);
    if (token.IsFail()) {
        throw AuthException("Error on parse auth token", token.Exception());
    }
    if (token.Value().IsExpired(now.GetOrElse(Base::Clock::UtcNow), _settings.AuthTokenDuration)) {
        throw AuthException("Auth token expired");
    }
    return token.Value();
}

Bytes AuthTokenService::Sign(const std::string& text) const {
    // The salt follows from the text itself, so the token need not say which was used. Reordering
    // the salts or changing their number can therefore break issued tokens.
    const std::string salted = text + _settings.HmacSalt[SaltIndex(text, _settings.HmacSalt.size())];
    return Crypto::HmacSha256(_settings.HmacKey, Text::AsBytes(salted));
}

Maybe<std::string> AuthTokenService::FindSignedText(const AuthTokenEncrypted& token) const {
    // Invalid Base64 becomes an empty array, which the size check then refuses.
    const Bytes bytes = Text::TryParseBase64(token.Value).value_or(Bytes());
    // Also keeps the unsigned subtraction below from wrapping around.
    if (bytes.size() < HeaderSize + Crypto::HmacSize) {
        return {};
    }
    const ByteSpan cipher = ByteSpan(bytes).subspan(HeaderSize, bytes.size() - HeaderSize - Crypto::HmacSize);
    if (!std::ranges::equal(ByteSpan(bytes).first(HeaderSize), HeaderFor(cipher.size()))) {
        return {};
    }
    // Something is signed even when the padding is wrong, so that the time taken does not give that away.
    const Maybe<Bytes> plain = Crypto::AesDecrypt(_settings.AesKey, _settings.AesIv, cipher);
    const std::string text = Text::FromBytes(plain ? ByteSpan(*plain) : cipher);
    const bool isSigned = Crypto::FixedTimeEquals(Sign(text), ByteSpan(bytes).last(Crypto::HmacSize));
    // Both conditions are needed: when decryption failed, the signature was computed over the
    // cipher and must not count.
    return isSigned && plain ? text : Maybe<std::string>();
}

} // namespace Qel::Meta::Engine
