/*
 * Turns application-wide signals into analytics events. The constructor subscribes to the lifetime
 * service and to the application callbacks, both taken from the scene world, and from then on the
 * handlers do the work: they create an event, fill in its fields and complete it. The tracker
 * keeps no record of past signals, so repeats are not filtered: a shutdown that raises several
 * lifetime signals yields an event for each.
 */
#include "client/analytics/app_events_tracker.h"

#include "client/core/application_callbacks.h"
#include "client/core/settings/game_quality.h"
#include "platform/scene/scene_world.h"
#include "platform/services/application_lifetime.h"

namespace Qel::Lumo::Client {

AnalyticsAppEventsTracker::AnalyticsAppEventsTracker(IAnalyticsClient& analytics, SceneWorld& world)
    : _analytics(analytics) {
    // The handlers capture `this`, so the tracker must stay at its address for as long as the
    // subscriptions can fire.
    auto& lifetime = world.Get<ApplicationLifetime>();
    _subscriptions.ListenEvent(lifetime.OnUnloading, [this] { TrackEnginePlayerEvent("unloading"); });
    _subscriptions.ListenEvent(lifetime.OnQuitting, [this] { TrackEnginePlayerEvent("quiting"); });
    _subscriptions.ListenEvent(lifetime.OnWantsToQuit, [this] { TrackEnginePlayerEvent("wants_to_quit"); });

    using Self = AnalyticsAppEventsTracker;
    auto& callbacks = world.Get<ApplicationCallbacks>();
    _subscriptions.ListenEvent(callbacks.OnLoadProcessStepStarted, {this, &Self::TrackLoadProcessStarted});
    _subscriptions.ListenEvent(callbacks.OnLoadProcessStepUpdate, {this, &Self::TrackLoadProcessUpdate});
    // The quality level is read when the player is authorized, not here, so the event carries the
    // level in force at that moment. The world is captured by reference and must outlive the
    // subscription.
    _subscriptions.ListenEvent(callbacks.OnPlayerAuthorized, [this, &world](const Model::LumoPlayer&) {
        SendPlayerGameQuality(world.Get<GameQualityManager>().GetQualityLevel());
    });
    _subscriptions.ListenEvent(callbacks.OnGameQualityChanged, {this, &Self::SendPlayerGameQualityChanged});
    _subscriptions.ListenEvent(callbacks.OnGameSettingChanged, {this, &Self::SendGameSettingChanged});
}

void AnalyticsAppEventsTracker::TrackEnginePlayerEvent(const char* reason) {
    _analytics.CreateEvent("app_engine_player")->Set("reason", reason).Complete();
}

void AnalyticsAppEventsTracker::SendPlayerGameQuality(int level) {
    _analytics.CreateEvent("graphics_settings")->Set("quality_level", level).Complete();
}

// A change from level 1 to 3 sends two events: "graphics_settings" with 3, as after authorization,
// and "settings_changed" with both levels as text.
void AnalyticsAppEventsTracker::SendPlayerGameQualityChanged(int oldLevel, int newLevel) {
    SendPlayerGameQuality(newLevel);
    SendGameSettingChanged("quality_level", ToText(oldLevel), ToText(newLevel));
}

void AnalyticsAppEventsTracker::SendGameSettingChanged(const std::string& name, const std::string& oldValue,
                                                       const std::string& newValue) {
    _analytics.CreateEvent("settings_changed")
        ->Set("setting", name)
        .Set("value_new", newValue)
        .Set("value_old", oldValue)
        .Complete();
}

void AnalyticsAppEventsTracker::TrackLoadProcessStarted(const std::string& step) {
    _analytics.CreateEvent("loading_process_step_start")->Set("step", step).Complete();
}

void AnalyticsAppEventsTracker::TrackLoadProcessUpdate(const std::string& step, TimeSpan elapsed,
                                                       const std::string& reason) {
    _analytics.CreateEvent("loading_process_step_update")
        ->Set("step", step)
        .Set("reason", reason)
        .Set("elapsed_seconds", SaturatingCast(elapsed.TotalSeconds()))
        .Complete();
}

} // namespace Qel::Lumo::Client
