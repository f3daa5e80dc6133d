#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "base/signal.h"
#include "client/analytics/analytics_client.h"
#include "client/analytics/global_properties.h"
#include "platform/services/mobile_services.h"
#include "shared/foundation/routine.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

using Analytics::Client::AnalyticsEvent;

/// Gives every event to the app analytics SDK, with its number in this run, the session and the funnel. The player's
/// id, battle count and levels become the SDK's user id and user properties rather than parameters.
class MobileAnalyticsAnalyticsStorage final : public Analytics::Client::IAnalyticsEventsStorage {
public:
    /// The SDK takes no more parameters than this in an event.
    static constexpr int MaxParametersCount = 25;

    MobileAnalyticsAnalyticsStorage(IMobileAnalyticsSdk& sdk, const SessionManager& session, DeviceDescription device,
                                    Signal<const Model::LumoPlayer&>& onPlayerAuthorized);

    void AddEvent(const AnalyticsEvent& analyticsEvent) override;
    /// The SDK sends by itself.
    void Flush() override {}
    void UpdateUserProperties(const Model::LumoPlayer& player);

private:
    void ChangePlayer(const std::string& id);
    void SetUserProperty(const std::string& name, const AnalyticsEvent::Value& value);

    IMobileAnalyticsSdk& _sdk;
    const SessionManager& _session;
    const DeviceDescription _device;
    std::atomic<std::int32_t> _eventSequenceNumber = 0;
    std::string _lastPlayerId;
    Subscription _playerAuthorized;
};

/// Starts the app analytics SDK before the analytics client is made.
namespace MobileAnalyticsModule {

/// How long start-up waits for the SDK to answer. An answer after it still starts the SDK, but the run goes on
/// without its sink.
inline constexpr TimeSpan MobileAnalyticsWaitTimer = TimeSpan::FromSeconds(8);

/// Ends once the SDK has answered or the wait is over; `isMobileAnalyticsInitialized` then tells whether it is ready.
/// The SDK's answer may still come after the routine has ended, so the routine shares what it refers to.
Routine Initialize(std::shared_ptr<IMobileAnalyticsSdk> sdk, std::string deviceId,
                   std::shared_ptr<bool> isMobileAnalyticsInitialized);

} // namespace MobileAnalyticsModule

} // namespace Qel::Lumo::Client
