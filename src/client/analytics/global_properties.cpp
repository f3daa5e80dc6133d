/*
 * Fills the global properties that accompany analytics events and makes short random ids. Setup
 * gives the client the environment and the build, while SetAnalyticsGlobalParameters reads the
 * player's id, battle count, levels, balances and registration date out of the model. Nothing here
 * watches the player, so a changed level or balance shows only after another call.
 */
#include "client/analytics/global_properties.h"

#include "base/random.h"
#include "base/text.h"
#include "meta_model/economy/lumo_player.h"

namespace Qel::Lumo::Client {

void AnalyticsCompanion::SetPlayerId(IAnalyticsClient& client, const std::string& id) {
    client.SetGlobalProperty(PlayerIdProperty, id);
}

void AnalyticsCompanion::SetPlayerBattlesCount(IAnalyticsClient& client, int count) {
    client.SetGlobalProperty(BattleCountProperty, count);
}

void SystemGlobalAnalytic::Setup(IAnalyticsClient& client, const std::string& environment, const std::string& buildId) {
    client.SetGlobalProperty(EnvironmentProperty, environment);
    client.SetGlobalProperty(ApplicationBuildIdProperty, buildId);
}

void PlayerGlobalAnalytic::SetAnalyticsGlobalParameters(IAnalyticsClient& client, const Model::LumoPlayer& player) {
    AnalyticsCompanion::SetPlayerId(client, player.Id());
    AnalyticsCompanion::SetPlayerBattlesCount(client, player.BattlesCount());
    client.SetGlobalProperty(LevelAccount, player.AccountProgression.Level());
    client.SetGlobalProperty(LevelHermit, player.AccountProgression[Model::Faction::Hermit].Level());
    client.SetGlobalProperty(LevelVezavid, player.AccountProgression[Model::Faction::Vezavid].Level());
    client.SetGlobalProperty(LevelEmpyreal, player.AccountProgression[Model::Faction::Empyreal].Level());
    client.SetGlobalProperty(BalanceSoft, player.Wallet.Get(Model::Currencies::Soft));
    client.SetGlobalProperty(BalanceHard, player.Wallet.Get(Model::Currencies::Hard));
    // A player without a creation date leaves the property untouched; a value set earlier is not
    // cleared.
    if (const Maybe<DateTime> createdAt = player.CreatedAt()) {
        client.SetGlobalProperty(RegDate, *createdAt);
    }
}

std::string SessionManager::NewShortId() {
    std::string id = Text::ToBase64(Guid::NewGuid().bytes);
    // A GUID's 16 bytes make 24 base64 characters, the last two of them '=' padding, so dropping
    // these leaves 22.
    std::erase(id, '=');
    std::ranges::replace(id, '/', '-');
    std::ranges::replace(id, '+', '_');
    return id;
}

} // namespace Qel::Lumo::Client
