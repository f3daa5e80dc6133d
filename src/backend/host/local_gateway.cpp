#include "backend/host/local_gateway.h"

namespace Qel::Lumo::Backend {

using namespace Engine;

namespace {

PlayerId LocalPlayerId(ISettingsRepository& settings) {
    constexpr const char* Key = "LocalPlayerId";
    if (!settings.GetStringSetting(Key)) {
        settings.SetStringSetting(Key, Guid::NewGuid().ToString());
    }
    return PlayerId(*settings.GetStringSetting(Key));
}

} // namespace

std::shared_ptr<TestKitGatewayTransport> OpenLocalGateway(const std::filesystem::path& dataFolder,
                                                          const GameMeta& game) {
    TestKitGatewayTransportOptions options{
        .ConnectionTime = {}, .LagTime = {}, .Repositories = OpenMetaStore(dataFolder, game)};
    options.AuthResponse =
        TestKitGatewayTransportOptions::AuthResponseFor(LocalPlayerId(*options.Repositories->Settings));
    return std::make_shared<TestKitGatewayTransport>(game.Rules, std::move(options));
}

} // namespace Qel::Lumo::Backend
