#include "backend/host/local_gateway.h"

#include "backend/host/matchmaker.h"
#include "meta_model/economy/lumo_player.h"

namespace Qel::Lumo::Backend {

using namespace Engine;

namespace {

/// What a game of the in-process matchmaker names as its port; nobody connects to it.
constexpr int LocalBattlePort = 9050;

PlayerId LocalPlayerId(ISettingsRepository& settings) {
    constexpr const char* Key = "LocalPlayerId";
    if (!settings.GetStringSetting(Key)) {
        settings.SetStringSetting(Key, Guid::NewGuid().ToString());
    }
    return PlayerId(*settings.GetStringSetting(Key));
}

} // namespace

std::shared_ptr<TestKitGatewayTransport> OpenLocalGateway(const std::filesystem::path& dataFolder, const GameMeta& game,
                                                          const std::string& battleHost) {
    TestKitGatewayTransportOptions options{
        .ConnectionTime = {}, .LagTime = {}, .Repositories = OpenMetaStore(dataFolder, game)};
    options.AuthResponse =
        TestKitGatewayTransportOptions::AuthResponseFor(LocalPlayerId(*options.Repositories->Settings));
    const auto readConfig = [configs = options.Repositories->GameConfigs] {
        return Model::PlayerUtils::GetGameConfig(RepositoryGameConfigCache(*configs).GetCachedConfig());
    };
    const auto gateway = std::make_shared<TestKitGatewayTransport>(game.Rules, std::move(options));
    // Its battles are played in the client's own process, and the others of a squad are invented, so nobody is
    // waited for.
    Matchmaker::AddAnswersTo(gateway->Server().Router(),
                             std::make_shared<Matchmaker>(readConfig, MatchmakerOptions{.serverAddress = battleHost,
                                                                                        .serverPort = LocalBattlePort,
                                                                                        .waitsForSquads = false}));
    return gateway;
}

} // namespace Qel::Lumo::Backend
