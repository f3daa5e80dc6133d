#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/maybe.h"
#include "client/analytics/analytics_client.h"
#include "client/analytics/global_properties.h"
#include "platform/assets/content_types.h"
#include "platform/services/mobile_services.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

using Analytics::Client::AnalyticsEvent;

/// Which events the social network and the push service hear of, and under which names.
struct AnalyticsSinksSettings final : ContentRecord {
    static constexpr const char* Path = "Settings/AnalyticsSinksSettings";

    /// An event of the game, by the social network's name. It may carry one of the event's values under a name of
    /// its own, and a flag that is always true.
    struct SocialEvent {
        std::string event;
        std::string socialEvent;
        Maybe<std::string> copy;
        Maybe<std::string> copyAs;
        Maybe<std::string> flag;

        void Describe(Fields& fields);
    };
    /// A parameter that the push service takes, under the name `as` if it has one.
    struct PushParameter {
        std::string name;
        Maybe<std::string> as;

        void Describe(Fields& fields);
    };
    struct PushEvent {
        std::string event;
        std::vector<PushParameter> parameters;

        void Describe(Fields& fields);
    };

    std::vector<SocialEvent> socialEvents;
    std::vector<PushEvent> pushEvents;

    void Describe(Fields& fields) override;
};

/// Tells install attribution of the marketing milestones, with all their parameters.
class AttributionAnalyticsStorage final : public Analytics::Client::IAnalyticsEventsStorage {
public:
    explicit AttributionAnalyticsStorage(IAttributionSdk& sdk) : _sdk(sdk) {}

    void AddEvent(const AnalyticsEvent& analyticsEvent) override;
    void Flush() override {}

private:
    /// Throws for two parameters whose cleaned names are one.
    static SdkParameters CreateAttributionEventData(const AnalyticsEvent& analyticsEvent);

    IAttributionSdk& _sdk;
};

/// Tells the social network's app events of a few milestones, under its own names.
class AnalyticsSocialStorage final : public Analytics::Client::IAnalyticsEventsStorage {
public:
    AnalyticsSocialStorage(ISocialSdk& sdk, std::shared_ptr<const AnalyticsSinksSettings> settings)
        : _sdk(sdk), _settings(std::move(settings)) {}

    void AddEvent(const AnalyticsEvent& analyticsEvent) override;
    void Flush() override {}

    static void SendEvent(ISocialSdk& sdk, const std::string& name, const SdkParameters& parameters);

private:
    ISocialSdk& _sdk;
    std::shared_ptr<const AnalyticsSinksSettings> _settings;
};

/// Tells the push service of progress, with the few parameters that it segments players by, and who the player is.
class PushAnalyticsStorage final : public Analytics::Client::IAnalyticsEventsStorage {
public:
    PushAnalyticsStorage(IPushSdk& sdk, std::shared_ptr<const AnalyticsSinksSettings> settings,
                         std::string operatingSystem)
        : _sdk(sdk), _settings(std::move(settings)), _operatingSystem(std::move(operatingSystem)) {}

    void AddEvent(const AnalyticsEvent& analyticsEvent) override;
    void Flush() override {}

    /// Its name cleaned, in lower case.
    static std::string GetPushEventName(const AnalyticsEvent& analyticsEvent);

private:
    /// The admitted parameters, or null for an event that the push service does not take.
    const AnalyticsSinksSettings::PushEvent* IsPushEvent(const std::string& pushName) const;
    SdkParameters CreatePushEventData(const AnalyticsEvent& analyticsEvent,
                                      const AnalyticsSinksSettings::PushEvent& admitted);
    void SetPlayerId(const std::string& id);

    IPushSdk& _sdk;
    std::shared_ptr<const AnalyticsSinksSettings> _settings;
    std::string _operatingSystem;
    std::string _lastPlayerId;
};

/// Writes every event to the log, for a developer who wants to watch them.
class AnalyticsToConsoleStorage final : public Analytics::Client::IAnalyticsEventsStorage {
public:
    void AddEvent(const AnalyticsEvent& analyticsEvent) override;
    void Flush() override {}
};

/// Puts the analytics client of the game together.
namespace AnalyticsClientModule {

struct Sdks {
    std::shared_ptr<const AnalyticsSinksSettings> settings;
    MobileServices& services;
    const SessionManager& session;
    Signal<const Model::LumoPlayer&>& onPlayerAuthorized;
};

/// The sinks in their order: app analytics if it is ready, install attribution, the social network and push. `more`
/// follow them, for a developer's or a test's own.
std::shared_ptr<Analytics::Client::AnalyticsClient> CreateClient(bool useMobileAnalytics, const Sdks& sdks,
                                                                 const Analytics::Client::AnalyticsSinks& more = {});

} // namespace AnalyticsClientModule

} // namespace Qel::Lumo::Client
