#pragma once

#include <string>
#include <vector>

#include "client/core/localization/system_language.h"
#include "client/core/locked_content.h"
#include "platform/assets/content_types.h"
#include "shared/matchmaking/game_settings.h"

namespace Qel::Lumo::Client {

/// The key of the ad mediation SDK and the units that this build shows; chosen for each deployment.
struct AdUnits {
    std::string sdkKey;
    std::string bannerUnitId;
    std::string interstitialUnitId;
    std::string rewardedUnitId;

    void Describe(Fields& fields);
};

/// Where a platform's players rate the game.
struct StoreLink {
    std::string platform;
    std::string link;

    void Describe(Fields& fields);
};

/// Which environment the game runs in, and what holds in every one.
struct GameSettings final : ContentRecord, IGameSettings {
    static constexpr const char* Path = "Settings/GameSettings";

    GameEnvironmentKind environment = GameEnvironmentKind::Local;
    std::vector<GameEnvironment> environments;

    /// The meta server runs in this process, over the data folder, and no connection is made.
    bool inProcessGateway = true;
    /// Where the servers of the `Local` environment are, and those of a quick start that names none.
    std::string localServerHost = "127.0.0.1";
    int localGatewayPort = 10111;
    std::string configurationServerHost;
    int configurationServerPort = 8080;
    /// Only named in the logs of bots-only battles.
    std::string simulationHost = "127.0.0.1";

    float mobileFireTouchTimeOut = 1;
    bool allowMoveThroughAllyObstacle = false;
    std::vector<SystemLanguage> availableLanguages;
    std::string emailForAccountDeletion;
    std::string feedbackAddress;
    std::string gdprLink;
    std::string eulaLink;
    /// The store pages of the `Local` environment, which has no server to list them.
    std::vector<StoreLink> localStoreLinks;
    std::string pushApplicationCode;
    std::string pushSenderNumber;
    AdUnits adUnits;
    std::vector<LockableContent> lockedContent;
    std::vector<RemainingTimeMessagesConfig> remainingTimeMessages;
    std::vector<int> hangarSlotsOrder;

    /// The world's own copy, read on first use. Change it before the application starts.
    static GameSettings& Instance(SceneWorld& world);

    bool IsSimulation() const { return environment == GameEnvironmentKind::Simulation; }
    int GetTargetFPS() const;
    /// Whether battles are played with keyboard and mouse.
    bool GetPcControls() const;

    /// Throws unless exactly one entry is for the current environment.
    const GameEnvironment& GetCurrentEnvironment() const override;
    float MobileFireTouchTimeOut() const override { return mobileFireTouchTimeOut; }
    bool AllowMoveThroughAllyObstacle() const override { return allowMoveThroughAllyObstacle; }
    const std::vector<RemainingTimeMessagesConfig>& RemainingTimeMessages() const override {
        return remainingTimeMessages;
    }

    void Describe(Fields& fields) override;
    void OnLoaded() override { GetCurrentEnvironment(); }
};

/// Which build this is.
struct InGameBuildInfo final : ContentRecord {
    static constexpr const char* InGameBuildInfoPath = "InGameBuildInfo";

    std::string BuildVersion;
    std::string BuildNumber;
    std::string BuildDate;
    std::string CommitHash;
    std::size_t CommitHashLength = 7;

    /// Null when the content has none.
    static std::shared_ptr<const InGameBuildInfo> Find(SceneWorld& world);
    /// `VersionBuildCommitInfo` of the world's build, or a text that says it is missing.
    static std::string Describe(SceneWorld& world);

    /// "v1.4 (b210) | abcdef0 | Release".
    std::string VersionBuildCommitInfo(GameEnvironmentKind environment) const;

    void Describe(Fields& fields) override;
};

/// How the configuration server names platforms.
namespace PlatformId {
inline constexpr std::string_view Android = "android";
inline constexpr std::string_view IOS = "ios";
inline constexpr std::string_view PC = "pc";
} // namespace PlatformId

namespace ClientSettings {
std::string_view GetCurrentPlatformId();
/// "1.4.210". Throws without the build information.
std::string GetCurrentClientVersion(SceneWorld& world);
} // namespace ClientSettings

} // namespace Qel::Lumo::Client
