/*
 * Reads the settings and the build record from the assets, and derives the frame rate, control
 * scheme, environment, platform id and version texts from them. `GameSettings::Instance` copies
 * the settings into the world once, and later calls return that same object. The build record is
 * looked up on each request and may be absent: the descriptive text then says so, while the client
 * version throws. The `Describe` methods that take `Fields` pair each content key with its member.
 */
#include "client/core/settings/game_settings.h"

#include "client/core/utils/platform_helper.h"
#include "platform/assets/assets.h"
#include "shared/foundation/lumo_exception.h"

namespace Qel::Lumo::Client {

GameSettings& GameSettings::Instance(SceneWorld& world) {
    if (auto* settings = world.Find<GameSettings>()) {
        return *settings;
    }
    // The world gets a copy, so changing its settings leaves the loaded record as it was.
    GameSettings& settings =
        world.Provide(std::make_shared<GameSettings>(*world.Get<Assets>().Load<GameSettings>(Path)));
    // The same object serves under the interface, so code that knows only `IGameSettings` also
    // sees changes made to it.
    world.Lend<IGameSettings>(settings);
    return settings;
}

int GameSettings::GetTargetFPS() const {
    // Throws if the environment has no single entry, so no frame rate is made up for it.
    const GameEnvironment& current = GetCurrentEnvironment();
    switch (PlatformHelper::CurrentPlatform) {
    case RuntimePlatform::Android:
        return static_cast<int>(current.renderAndroidFps);
    case RuntimePlatform::IPhonePlayer:
        return static_cast<int>(current.renderIPhoneFps);
    default:
        return static_cast<int>(current.renderFps);
    }
}

bool GameSettings::GetPcControls() const {
    // A platform that isn't mobile still gets false when `OverridePcControls()` returns true.
    return !PlatformHelper::IsMobilePlatform() && !OverridePcControls();
}

const GameEnvironment& GameSettings::GetCurrentEnvironment() const {
    // Counting rejects duplicates as well as a missing entry: two entries for `Local` count as 2
    // and throw, where a search alone would take the first. Past this check the search below can't
    // fail. `OnLoaded` calls this method, so bad content already fails on loading, and a later
    // change of `environment` is checked at the next call.
    if (std::ranges::count(environments, environment, &GameEnvironment::environment) != 1) {
        throw InvalidOperationException(Format("'environments' must have exactly one entry for {0}", environment));
    }
    return *std::ranges::find(environments, environment, &GameEnvironment::environment);
}

void StoreLink::Describe(Fields& fields) {
    fields("platform", platform);
    fields("link", link);
}

void AdUnits::Describe(Fields& fields) {
    fields("sdkKey", sdkKey);
    fields("bannerUnitId", bannerUnitId);
    fields("interstitialUnitId", interstitialUnitId);
    fields("rewardedUnitId", rewardedUnitId);
}

void GameSettings::Describe(Fields& fields) {
    fields("environment", environment);
    fields("environments", environments);
    fields("inProcessGateway", inProcessGateway);
    fields("localServerHost", localServerHost);
    fields("localGatewayPort", localGatewayPort);
    fields("configurationServerHost", configurationServerHost);
    fields("configurationServerPort", configurationServerPort);
    fields("simulationHost", simulationHost);
    fields("mobileFireTouchTimeOut", mobileFireTouchTimeOut);
    fields("allowMoveThroughAllyObstacle", allowMoveThroughAllyObstacle);
    fields("availableLanguages", availableLanguages);
    fields("emailForAccountDeletion", emailForAccountDeletion);
    fields("feedbackAddress", feedbackAddress);
    fields("gdprLink", gdprLink);
    fields("eulaLink", eulaLink);
    fields("localStoreLinks", localStoreLinks);
    fields("pushApplicationCode", pushApplicationCode);
    fields("pushSenderNumber", pushSenderNumber);
    fields("adUnits", adUnits);
    fields("lockedContent", lockedContent);
    fields("remainingTimeMessages", remainingTimeMessages);
    fields("hangarSlotsOrder", hangarSlotsOrder);
}

std::shared_ptr<const InGameBuildInfo> InGameBuildInfo::Find(SceneWorld& world) {
    Assets& assets = world.Get<Assets>();
    return assets.Exists(InGameBuildInfoPath) ? assets.Load<InGameBuildInfo>(InGameBuildInfoPath) : nullptr;
}

std::string InGameBuildInfo::Describe(SceneWorld& world) {
    const auto info = Find(world);
    // The environment comes from the settings, not from the build record, so this may be the call
    // that first loads them.
    return info ? info->VersionBuildCommitInfo(GameSettings::Instance(world).environment)
                : "Failed to load InGameBuildInfo asset";
}

std::string InGameBuildInfo::VersionBuildCommitInfo(GameEnvironmentKind environment) const {
    // A hash shorter than `CommitHashLength` is shown whole, since `substr` stops at the end of
    // the string.
    return Format("v{0} (b{1}) | {2} | {3}", BuildVersion, BuildNumber, CommitHash.substr(0, CommitHashLength),
                  environment);
}

void InGameBuildInfo::Describe(Fields& fields) {
    fields("buildVersion", BuildVersion);
    fields("buildNumber", BuildNumber);
    fields("buildDate", BuildDate);
    fields("commitHash", CommitHash);
    fields("commitHashLength", CommitHashLength);
}

std::string_view ClientSettings::GetCurrentPlatformId() {
    switch (PlatformHelper::CurrentPlatform) {
    case RuntimePlatform::WindowsPlayer:
    case RuntimePlatform::LinuxPlayer:
        return PlatformId::PC;
    case RuntimePlatform::IPhonePlayer:
        return PlatformId::IOS;
    // Platforms not listed above count as Android here, although `GetTargetFPS` gives them the
    // general `renderFps`.
    default:
        return PlatformId::Android;
    }
}

std::string ClientSettings::GetCurrentClientVersion(SceneWorld& world) {
    const auto info = InGameBuildInfo::Find(world);
    // No substitute text is returned, so a caller can't mistake one for a version.
    if (!info) {
        throw LumoException("Failed to load 'InGameBuildInfo' asset");
    }
    return info->BuildVersion + "." + info->BuildNumber;
}

} // namespace Qel::Lumo::Client
