#pragma once

#include <array>
#include <string>

#include "shared/foundation/analytics_client.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Meta::Model {
class LumoPlayer;
}

namespace Qel::Lumo::Client {

using Analytics::Client::IAnalyticsClient;

// The properties that go with every event.

namespace AnalyticsCompanion {
inline constexpr const char* PlayerIdProperty = "id";
inline constexpr const char* BattleCountProperty = "battles";
/// Set once the player has chosen a name.
inline constexpr const char* PlayerNameProperty = "player.name";

void SetPlayerId(IAnalyticsClient& client, const std::string& id);
void SetPlayerBattlesCount(IAnalyticsClient& client, int count);
} // namespace AnalyticsCompanion

namespace SystemGlobalAnalytic {
inline constexpr const char* EnvironmentProperty = "environment";
inline constexpr const char* ApplicationBuildIdProperty = "build_id";

void Setup(IAnalyticsClient& client, const std::string& environment, const std::string& buildId);
} // namespace SystemGlobalAnalytic

namespace PlayerGlobalAnalytic {
inline constexpr const char* LevelAccount = "level_account";
inline constexpr const char* LevelVezavid = "level_vezavid";
inline constexpr const char* LevelHermit = "level_hermit";
inline constexpr const char* LevelEmpyreal = "level_empyreal";
inline constexpr const char* BalanceSoft = "balance_soft";
inline constexpr const char* BalanceHard = "balance_hard";
inline constexpr const char* RegDate = "reg_date";

/// Sets these, the id and the battle count.
void SetAnalyticsGlobalParameters(IAnalyticsClient& client, const Model::LumoPlayer& player);
} // namespace PlayerGlobalAnalytic

/// What tells one run of the game from another, and its battles from each other.
class SessionManager {
public:
    const std::string& SessionId() const { return _sessionId; }
    int FunnelId() const { return _funnelId; }
    void StartNextFunnel() { ++_funnelId; }

    /// 22 random characters that are safe in a URL.
    static std::string NewShortId();

private:
    std::string _sessionId = NewShortId();
    int _funnelId = 1;
};

} // namespace Qel::Lumo::Client
