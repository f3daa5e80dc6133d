/*
 * Covers the tokens that prove who a player is and the factors that lead to a player. A token
 * service creates and reads tokens with settings that servers share through a repository. The auth
 * service finds or creates players by their factors, and the binding service adds factors to a
 * player who already exists. Both work on the same in-memory repository.
 */
#include "meta_engine/server/auth/auth_service.h"
#include "meta_engine/server/persistence/in_memory_repositories.h"
#include "support/throws.h"

namespace Qel::Meta::Engine {
namespace {

using Testing::ThrownMessage;

const DateTime Noon(2026, 1, 5, 12);

TEST(AuthToken, LastsAnHourOnEveryServerThatSharesTheSettings) {
    const MetaRepositories repositories = MakeInMemoryRepositories();
    const auto settings = AuthTokenSettings::Generate();
    // The second service gets its settings only from the repository, as another server would.
    AuthTokenSettingsCompanion::SetAuthTokenSettings(*repositories.Settings, settings);
    const AuthTokenService other(AuthTokenSettingsCompanion::GetAuthTokenSettings(*repositories.Settings));
    const AuthTokenEncrypted token = AuthTokenService(settings).CreateAuthToken(PlayerId("p1"), Noon);

    EXPECT_THAT(*Text::TryParseBase64(token.Value),
                testing::AllOf(testing::SizeIs(2 + 32 + 32),
                               testing::ResultOf([](const Bytes& bytes) { return bytes[1]; }, 16)));
    EXPECT_EQ(other.DecryptAuthToken(token, Noon.AddMinutes(59)).ToString(), Format("p1|{0}", Noon.Ticks()));
    // A token is valid from its creation until just before the full hour: 59 minutes pass, 60 do
    // not, and neither does a time one second before its creation.
    for (const DateTime outside : {Noon.AddMinutes(60), Noon.AddSeconds(-1)}) {
        EXPECT_EQ(ThrownMessage([&] { return other.DecryptAuthToken(token, outside); }), "Auth token expired");
    }
    // The text must be a player id and a number, parted by a single bar.
    for (const char* text : {"", "p1", "p1|x", "p1|1|2", "|1"}) {
        EXPECT_TRUE(AuthToken::Parse(text).IsFail()) << text;
    }
}

TEST(AuthToken, EveryForgeryGetsTheSameError) {
    const AuthTokenService service(AuthTokenSettings::Generate());
    const Bytes genuine = *Text::TryParseBase64(service.CreateAuthToken(PlayerId("p1"), Noon).Value);
    std::vector<std::string> forgeries = {
        "", "not base64!", AuthTokenService(AuthTokenSettings::Generate()).CreateAuthToken(PlayerId("p1"), Noon).Value};
    // Flips one bit in each byte in turn and also cuts the token at each length, from nothing to
    // one byte short.
    for (std::size_t index = 0; index < genuine.size(); ++index) {
        Bytes changed = genuine;
        changed[index] ^= 0x10;
        forgeries.push_back(Text::ToBase64(changed));
        forgeries.push_back(Text::ToBase64(ByteSpan(genuine).first(index)));
    }
    for (const std::string& forgery : forgeries) {
        EXPECT_EQ(ThrownMessage<AuthException>([&] { return service.DecryptAuthToken({forgery}, Noon); }),
                  "Bad signature");
    }
}

TEST(AuthService, FactorsNameOnePlayerEachAndOneOfAKindBinds) {
    const MetaRepositories repositories = MakeInMemoryRepositories();
    const AuthService auth(*repositories.Auth, AuthTokenService(AuthTokenSettings::Generate()));
    const BindPlayerService binding(*repositories.Auth);
    const GoogleAuthFactor account("account");
    EXPECT_TRUE(std::holds_alternative<PlayerNotFound>(auth.AuthExist({account})));

    // A player created without factors is given one, which the last check below uses.
    const Authorized first = auth.AuthNewPlayer({});
    const Authorized second = auth.AuthNewPlayer({InternalAuthFactor("device")});
    EXPECT_TRUE(binding.Bind(first.PlayerId, {account}));
    // The player already has a Google factor, and a second of that kind is refused. The next line
    // fails because the account already belongs to the first player.
    EXPECT_FALSE(binding.Bind(first.PlayerId, {GoogleAuthFactor("another")}));
    EXPECT_FALSE(binding.Bind(second.PlayerId, {account}));

    // The internal factor has the same text as the account but is another kind, so it matches
    // nobody and is missing from the used factors.
    const auto found = std::get<Authorized>(auth.AuthExist({InternalAuthFactor("account"), account}));
    EXPECT_EQ(found.PlayerId, first.PlayerId);
    EXPECT_EQ(found.UsedFactors, AuthFactors{account});
    EXPECT_EQ(
        std::get<AmbiguousPlayers>(auth.AuthExist({first.UsedFactors.at(0), second.UsedFactors.at(0)})).Players.size(),
        2U);
}

} // namespace
} // namespace Qel::Meta::Engine
