/*
 * Starts the app analytics SDK and turns the game's events into SDK events and user properties.
 * Initialize checks the SDK's dependencies and reports through a shared flag whether it is ready.
 * AddEvent sorts an event's parameters into the user id, user properties and the event's own
 * figures, while the player-authorized signal leads to UpdateUserProperties, which writes some of
 * the same properties straight from the model. Both paths share _lastPlayerId, so whichever first
 * sees a new id calls ChangePlayer and the other does not repeat it.
 */
#include "client/analytics/mobile_analytics.h"

#include "base/clock.h"
#include "base/overloaded.h"
#include "client/analytics/sdk_values.h"
#include "meta_model/economy/lumo_player.h"
#include "meta_model/liveops/leagues_config.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.Analytics.MobileAnalytics.MobileAnalyticsAnalyticsStorage");
const Logger ModuleLog("Qel.Lumo.Client.Analytics.MobileAnalytics.MobileAnalyticsModule");

/// The globals that describe the player rather than the event. The name is one of them: as a parameter it would go
/// with every event, and take one of the few places that the SDK gives an event's own figures.
bool IsPlayerGlobal(std::string_view name) {
    using namespace PlayerGlobalAnalytic;
    return name == LevelAccount || name == LevelVezavid || name == LevelHermit || name == LevelEmpyreal ||
           name == BalanceSoft || name == BalanceHard || name == RegDate ||
           name == AnalyticsCompanion::PlayerNameProperty;
}

std::string_view StatusName(IMobileAnalyticsSdk::DependencyStatus status) {
    using enum IMobileAnalyticsSdk::DependencyStatus;
    switch (status) {
    case Available:
        return "Available";
    case UnavailableDisabled:
        return "UnavailableDisabled";
    case UnavailableInvalid:
        return "UnavailableInvalid";
    case UnavailableMissing:
        return "UnavailableMissing";
    case UnavailableOther:
        break;
    }
    return "UnavailableOther";
}

} // namespace

// The handler captures this, so the object must stay where it is and the subscription must not
// outlive it.
MobileAnalyticsAnalyticsStorage::MobileAnalyticsAnalyticsStorage(IMobileAnalyticsSdk& sdk,
                                                                 const SessionManager& session,
                                                                 DeviceDescription device,
                                                                 Signal<const Model::LumoPlayer&>& onPlayerAuthorized)
    : _sdk(sdk), _session(session), _device(std::move(device)),
      _playerAuthorized(
          onPlayerAuthorized.Subscribe([this](const Model::LumoPlayer& player) { UpdateUserProperties(player); })) {}

void MobileAnalyticsAnalyticsStorage::AddEvent(const AnalyticsEvent& analyticsEvent) {
    SdkParameters parameters;
    for (const auto& [name, value] : analyticsEvent.Parameters) {
        if (name == AnalyticsCompanion::PlayerIdProperty) {
            // An id that is not text, or is unchanged, is dropped without a call. Since
            // ChangePlayer runs inside the loop, the new user id and the player_device event reach
            // the SDK before this event.
            if (const auto* id = std::get_if<std::string>(&value); id && *id != _lastPlayerId) {
                ChangePlayer(*id);
            }
            continue;
        }
        // League values become user properties and also stay parameters of the event; the battle
        // count and the player globals become properties only.
        const bool isLeague = name == "league_division" || name == "league_rating";
        if (name == AnalyticsCompanion::BattleCountProperty || isLeague || IsPlayerGlobal(name)) {
            SetUserProperty(name, value);
            if (!isLeague) {
                continue;
            }
        }
        parameters.emplace_back(SdkValues::NormalizeName(name), SdkValues::ToWideSdkValue(value));
    }
    // Raised before use, one step for each event that comes through here. The player_device and
    // app-open events go straight to the SDK and take no number.
    parameters.emplace_back("qel_event_number", std::int64_t{++_eventSequenceNumber});
    parameters.emplace_back("qel_session_id", _session.SessionId());
    parameters.emplace_back("qel_funnel_id", std::int64_t{_session.FunnelId()});

    // The three fields added above count too, so five remaining parameters make eight. Going over
    // the limit only warns; the event is still passed on with all of them.
    if (std::ssize(parameters) > MaxParametersCount) {
        Log.Warn("Event parameters more then expected (event_name={0},params_count={1},max_params_count={2})",
                 analyticsEvent.Name, parameters.size(), MaxParametersCount);
    }
    _sdk.LogEvent(analyticsEvent.Name, parameters);
}

void MobileAnalyticsAnalyticsStorage::UpdateUserProperties(const Model::LumoPlayer& player) {
    // The id goes first so that the properties below are set for the new user and not for the
    // former one.
    if (player.Id() != _lastPlayerId) {
        ChangePlayer(player.Id());
    }
    SetUserProperty(AnalyticsCompanion::BattleCountProperty, player.BattlesCount());
    SetUserProperty("games_started", player.GamesStartedCount());
    // Without a division the league properties keep their former values; they are not cleared.
    if (const auto division = player.Leagues.Division()) {
        SetUserProperty("league_division", division->Division.DivisionId.Value);
        SetUserProperty("league_rating", division->LeaguesMarks);
    }
}

void MobileAnalyticsAnalyticsStorage::ChangePlayer(const std::string& id) {
    // Only the last id is remembered, so going from player A to B and back to A logs player_device
    // again.
    _lastPlayerId = id;
    _sdk.SetUserId(id);
    _sdk.SetCrashUserId(id);
    _sdk.LogEvent("player_device", {
                                       {"graphics_device_name", _device.graphicsDeviceName},
                                       {"graphics_device_type", _device.graphicsDeviceType},
                                       {"graphics_memory_size", std::int64_t{_device.graphicsMemorySize}},
                                       {"processor_type", _device.processorType},
                                       {"system_memory_size", std::int64_t{_device.systemMemorySize}},
                                       {"battery_level", double{_device.batteryLevel}},
                                       {"battery_status", _device.batteryStatus},
                                       {"os", _device.operatingSystem},
                                   });
}

void MobileAnalyticsAnalyticsStorage::SetUserProperty(const std::string& name, const AnalyticsEvent::Value& value) {
    // The pattern writes a DateTime year first and down to the second, so the texts sort in time
    // order.
    _sdk.SetUserProperty(SdkValues::NormalizeName(name), SdkValues::ToText(value, "yyyy-MM-dd HH:mm:ss"));
}

Routine MobileAnalyticsModule::Initialize(std::shared_ptr<IMobileAnalyticsSdk> sdk, std::string deviceId,
                                          std::shared_ptr<bool> isMobileAnalyticsInitialized) {
    ModuleLog.Info("Initializing the app analytics SDK");
    *isMobileAnalyticsInitialized = false;
    const TimeSpan startedAt = Clock::Uptime();
    // Shared with the callback, which may come after the routine has timed out and its locals are
    // gone.
    const auto isChecked = std::make_shared<bool>(false);
    // The SDK keeps the callback until it answers, so the callback must not keep the SDK.
    const std::weak_ptr<IMobileAnalyticsSdk> weakSdk = sdk;
    sdk->CheckAndFixDependencies(
        [weakSdk, deviceId, isMobileAnalyticsInitialized, isChecked](IMobileAnalyticsSdk::DependencyStatus status) {
            *isChecked = true;
            const std::shared_ptr<IMobileAnalyticsSdk> sdk = weakSdk.lock();
            if (sdk == nullptr) {
                return;
            }
            // The check is already marked as answered, so a failure ends the wait below too, while
            // the flag stays false.
            if (status != IMobileAnalyticsSdk::DependencyStatus::Available) {
                ModuleLog.Error("Could not resolve all app analytics dependencies (status={0})", StatusName(status));
                return;
            }
            const bool collectsCrashes = sdk->IsCrashCollectionEnabled();
            ModuleLog.Info("App analytics application initialized (app_name={0},crash_collection={1})",
                           sdk->DefaultAppName(), collectsCrashes);
            *isMobileAnalyticsInitialized = true;
            if (collectsCrashes) {
                sdk->SetReportUncaughtExceptionsAsFatal(true);
            }
            ModuleLog.Info("Analytics initializing");
            sdk->SetAnalyticsCollectionEnabled(true);
            sdk->SetUserProperty(IMobileAnalyticsSdk::SignUpMethodProperty, "Fake");
            // The device id serves as the user id until ChangePlayer puts a player's id in its
            // place.
            sdk->SetUserId(deviceId);
            sdk->LogEvent(IMobileAnalyticsSdk::AppOpenEvent);
            ModuleLog.Info("Analytics initialized");
        });
    // Ends on an answer of either kind or when the time is up. A late answer still runs the
    // callback and can set the flag to true after the routine has finished, provided the SDK is
    // still alive.
    while (!*isChecked && Clock::Uptime() - startedAt < MobileAnalyticsWaitTimer) {
        co_yield NextFrame;
    }
}

} // namespace Qel::Lumo::Client
