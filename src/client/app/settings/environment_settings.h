#pragma once

#include <unordered_set>

#include "base/task.h"
#include "client/core/settings/game_settings.h"
#include "meta_engine/gateway_client/client/http_download.h"
#include "platform/services/retry.h"
#include "shared/foundation/features_manager.h"

namespace Qel::Lumo::Client {

/// What the configuration server says of one environment.
struct EnvironmentSettings {
    /// What differs for some versions of one platform.
    struct Platform {
        std::string platform;
        /// Searched for in the client's version; blank for every version.
        Maybe<std::string> clientVersionRegex;
        Maybe<std::string> metaGatewayHost;
        Maybe<int> metaGatewayPort;
        std::vector<std::string> enabledFeatures;
        std::vector<std::string> disabledFeature;
        // The dialog for a version that may not play.
        Maybe<std::string> title;
        Maybe<std::string> message;
        Maybe<std::string> button;
        Maybe<std::string> link;

        void Describe(Fields& fields);
    };

    struct DownloadLinks {
        Maybe<std::string> ios;
        Maybe<std::string> android;
        Maybe<std::string> windows;

        void Describe(Fields& fields);
    };

    Maybe<std::string> metaGatewayHost;
    int metaGatewayPort = 0;
    Maybe<int> gameRegionMaxPing;
    /// In order of priority. Only without any do the pattern and the links below count.
    std::vector<Platform> platforms;
    Maybe<std::string> clientVersionRegex;
    bool disableSquads = false;
    Maybe<DownloadLinks> downloadLinks;

    void Describe(Fields& fields);
};

/// The environment's settings for one platform and client version. Letter case of features does not matter.
class CurrentClientEnvironmentSettings final : public IFeaturesManager {
public:
    CurrentClientEnvironmentSettings(const EnvironmentSettings& settings, std::string_view platformId,
                                     const std::string& clientVersion);

    std::string MetaGatewayHost;
    int MetaGatewayPort;

    bool IsFeatureEnabled(std::string_view feature) const override {
        return _enabled.contains(std::string(feature)) && !IsFeatureDisabled(feature);
    }
    bool IsFeatureDisabled(std::string_view feature) const override { return _disabled.contains(std::string(feature)); }

private:
    using Features = std::unordered_set<std::string, Text::IgnoreCase, Text::IgnoreCase>;

    Features _enabled;
    Features _disabled;
};

/// The keys of the dialog that sends the player to the store, and the store's link.
struct CheckVersionDialogOptions {
    std::string title = "client_incompatible_title";
    std::string message = "client_incompatible_message";
    std::string button = "client_incompatible_button";
    std::string link;

    /// None when this version may play.
    static Maybe<CheckVersionDialogOptions> For(const EnvironmentSettings& settings, std::string_view platformId,
                                                const std::string& clientVersion);
};

/// Downloads the current environment's settings. Those of `Local` and `Simulation` need no server.
class EnvironmentSettingsProvider {
public:
    EnvironmentSettingsProvider(const GameSettings& gameSettings, TaskTimers& timers)
        : _gameSettings(gameSettings), _timers(timers) {}

    /// Callers share one download, and a successful one is kept.
    Task<EnvironmentSettings> GetEnvironmentSettings();

private:
    Task<EnvironmentSettings> Obtain();

    const GameSettings& _gameSettings;
    TaskTimers& _timers;
    Task<EnvironmentSettings> _settings;
    std::optional<Engine::HttpDownload> _download;
};

} // namespace Qel::Lumo::Client
