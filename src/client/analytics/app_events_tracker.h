#pragma once

#include "client/analytics/global_properties.h"
#include "client/core/events/subscribe_aggregator.h"

namespace Qel::Platform {
class SceneWorld;
}

namespace Qel::Lumo::Client {

/// Reports what happens to the application as a whole: its end, its scene loads and its settings.
class AnalyticsAppEventsTracker {
public:
    AnalyticsAppEventsTracker(IAnalyticsClient& analytics, SceneWorld& world);

private:
    void TrackEnginePlayerEvent(const char* reason);
    void SendPlayerGameQuality(int level);
    void SendPlayerGameQualityChanged(int oldLevel, int newLevel);
    void SendGameSettingChanged(const std::string& name, const std::string& oldValue, const std::string& newValue);
    void TrackLoadProcessStarted(const std::string& step);
    void TrackLoadProcessUpdate(const std::string& step, TimeSpan elapsed, const std::string& reason);

    IAnalyticsClient& _analytics;
    SubscribeAggregator _subscriptions;
};

} // namespace Qel::Lumo::Client
