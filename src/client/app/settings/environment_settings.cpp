/*
 * Obtains the settings of the current environment and narrows them down to one platform and client
 * version. `EnvironmentSettingsProvider` builds or downloads an `EnvironmentSettings` and keeps
 * the task. From that value `CurrentClientEnvironmentSettings` takes the gateway and the features,
 * and `CheckVersionDialogOptions::For` decides whether the player has to go to the store. Both
 * look up the platform's entry with `FindEntry`, so the entry that lets a version play is also the
 * one whose overrides it gets.
 */
#include "client/app/settings/environment_settings.h"

#include <regex>

#include "base/fields.h"
#include "client/meta/connection_consts.h"
#include "shared/foundation/log.h"
#include "shared/foundation/lumo_exception.h"
#include "shared/foundation/string_extensions.h"
#include "shared/matchmaking/squads/i_squad_manager.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.Settings.EnvironmentSettingsProvider");

// The pattern may match anywhere in the version, so "1.2" also admits "11.2.0"; it needs "^" to
// bind to the start. A blank pattern is never compiled, and a malformed one throws
// `std::regex_error`.
bool Admits(const Maybe<std::string>& pattern, const std::string& clientVersion) {
    return IsNullOrWhiteSpace(pattern) || std::regex_search(clientVersion, std::regex(*pattern));
}

// The first entry that fits wins, so a narrow pattern has to stand before a blank one for the same
// platform. The pointer goes into `settings.platforms` and is good only as long as that vector
// lives unchanged.
const EnvironmentSettings::Platform* FindEntry(const EnvironmentSettings& settings, std::string_view platformId,
                                               const std::string& clientVersion) {
    const auto found = std::ranges::find_if(settings.platforms, [&](const EnvironmentSettings::Platform& entry) {
        // The platform is compared first, so the patterns of other platforms are not even
        // compiled.
        return Text::EqualsIgnoreCase(entry.platform, platformId) && Admits(entry.clientVersionRegex, clientVersion);
    });
    return found == settings.platforms.end() ? nullptr : &*found;
}

Maybe<std::string> LinkFor(const EnvironmentSettings::DownloadLinks& links, std::string_view platformId) {
    if (platformId == PlatformId::PC) {
        return links.windows;
    }
    // Every platform other than PC and iOS gets the Android link.
    return platformId == PlatformId::IOS ? links.ios : links.android;
}

} // namespace

void EnvironmentSettings::Platform::Describe(Fields& fields) {
    fields("platform", platform);
    fields("clientVersionRegex", clientVersionRegex);
    fields("metaGatewayHost", metaGatewayHost);
    fields("metaGatewayPort", metaGatewayPort);
    fields("enabledFeatures", enabledFeatures);
    // The key is singular although its value is a list; it has to match the JSON as it is.
    fields("disabledFeature", disabledFeature);
    fields("title", title);
    fields("message", message);
    fields("button", button);
    fields("link", link);
}

void EnvironmentSettings::DownloadLinks::Describe(Fields& fields) {
    fields("ios", ios);
    fields("android", android);
    fields("windows", windows);
}

void EnvironmentSettings::Describe(Fields& fields) {
    fields("metaGatewayHost", metaGatewayHost);
    fields("metaGatewayPort", metaGatewayPort);
    fields("gameRegionMaxPing", gameRegionMaxPing);
    fields("platforms", platforms);
    fields("clientVersionRegex", clientVersionRegex);
    fields("disableSquads", disableSquads);
    fields("downloadLinks", downloadLinks);
}

// Each value falls back by itself: an entry that gives only a port keeps the environment's host.
// Without a fitting entry, the environment's own values stand.
CurrentClientEnvironmentSettings::CurrentClientEnvironmentSettings(const EnvironmentSettings& settings,
                                                                   std::string_view platformId,
                                                                   const std::string& clientVersion)
    : MetaGatewayHost(settings.metaGatewayHost.GetOrElse("")), MetaGatewayPort(settings.metaGatewayPort) {
    if (const EnvironmentSettings::Platform* entry = FindEntry(settings, platformId, clientVersion)) {
        MetaGatewayHost = entry->metaGatewayHost.GetOrElse(MetaGatewayHost);
        MetaGatewayPort = entry->metaGatewayPort.GetOrElse(MetaGatewayPort);
        _enabled.insert(entry->enabledFeatures.begin(), entry->enabledFeatures.end());
        _disabled.insert(entry->disabledFeature.begin(), entry->disabledFeature.end());
    }
    // This applies with or without an entry. A disabled feature beats an enabled one, so squads
    // stay off even if the entry enables them.
    if (settings.disableSquads) {
        _disabled.emplace(SquadsFeature::Name);
    }
}

Maybe<CheckVersionDialogOptions> CheckVersionDialogOptions::For(const EnvironmentSettings& settings,
                                                                std::string_view platformId,
                                                                const std::string& clientVersion) {
    CheckVersionDialogOptions options;
    // Without platform entries, the one pattern of the environment decides for all platforms, and
    // the dialog keeps its usual texts.
    if (settings.platforms.empty()) {
        if (Admits(settings.clientVersionRegex, clientVersion)) {
            return {};
        }
        options.link =
            LinkFor(settings.downloadLinks.GetOrElse(EnvironmentSettings::DownloadLinks()), platformId).GetOrElse("");
        return options;
    }

    // The search runs backwards and ignores the patterns. With the entries "^2" and "^3" for a
    // platform, version "1.0" fits neither, and the dialog takes its texts from the "^3" entry.
    const auto last =
        std::find_if(settings.platforms.rbegin(), settings.platforms.rend(),
                     [platformId](const auto& entry) { return Text::EqualsIgnoreCase(entry.platform, platformId); });
    // A platform that no entry names is not restricted at all.
    if (last == settings.platforms.rend() || FindEntry(settings, platformId, clientVersion) != nullptr) {
        return {};
    }
    // A blank text counts as a missing one and leaves the usual key; a blank link becomes an empty
    // string.
    const auto textOr = [](const Maybe<std::string>& text, const std::string& usual) {
        return IsNullOrWhiteSpace(text) ? usual : *text;
    };
    return CheckVersionDialogOptions{textOr(last->title, options.title), textOr(last->message, options.message),
                                     textOr(last->button, options.button), textOr(last->link, {})};
}

Task<EnvironmentSettings> EnvironmentSettingsProvider::GetEnvironmentSettings() {
    // A failed task is replaced at the next call, so one failure does not last for the whole
    // session.
    if (!_settings.IsValid() || _settings.Error()) {
        _settings = Obtain();
    }
    return _settings;
}

Task<EnvironmentSettings> EnvironmentSettingsProvider::Obtain() {
    if (_gameSettings.IsSimulation()) {
        // The defaults have no entries and no pattern, so `For` admits every version.
        co_return EnvironmentSettings();
    }
    if (_gameSettings.environment == GameEnvironmentKind::Local) {
        EnvironmentSettings local;
        local.metaGatewayHost = _gameSettings.localServerHost;
        local.metaGatewayPort = _gameSettings.localGatewayPort;
        // These entries have no pattern and so admit every version; they only carry the store
        // links.
        for (const StoreLink& store : _gameSettings.localStoreLinks) {
            EnvironmentSettings::Platform& platform = local.platforms.emplace_back();
            platform.platform = store.platform;
            platform.link = store.link;
        }
        co_return local;
    }

    // The lambda uses `this`, so the provider has to outlive the task.
    const std::string text = co_await Retry<std::string>(ConnectionConsts::AlwaysRetryPipeline(_timers), [this] {
        const std::string path = "/" + Text::ToLower(EnumName(_gameSettings.environment)) + ".settings";
        // The download is a member, so that it lives while its body is awaited. Each new attempt
        // destroys the one before it.
        return _download.emplace(_gameSettings.configurationServerHost, _gameSettings.configurationServerPort, path)
            .Body();
    });
    const auto settings = FromJson<Maybe<EnvironmentSettings>>(text);
    if (!settings) {
        // This is outside the retries: text without settings fails the task at once.
        throw LumoException("Environments settings is not set");
    }
    Log.Info("Environment settings:\n{0}", text);
    co_return *settings;
}

} // namespace Qel::Lumo::Client
