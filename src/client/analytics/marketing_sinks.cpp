/*
 * Passes analytics events to install attribution, the social network, the push service and the
 * log, each storage choosing and renaming for itself. CreateClient builds the SDK storages and
 * joins them in a composite behind one client; an event comes in through a storage's AddEvent.
 * Attribution picks events from a list in the model, while social and push look theirs up in the
 * shared settings, and an event that is not listed is dropped without a log line. The storages
 * hold their SDKs by reference, so the SDKs must outlive the client.
 */
#include "client/analytics/marketing_sinks.h"

#include <algorithm>

#include "base/fields.h"
#include "base/overloaded.h"
#include "client/analytics/mobile_analytics.h"
#include "client/analytics/sdk_values.h"
#include "meta_model/economy/analytics_events.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger SocialLog("Qel.Lumo.Client.Analytics.AnalyticsSocialStorage");
const Logger ConsoleLog("Qel.Lumo.Client.Analytics.AnalyticsToConsoleStorage");

std::string SdkValueText(const SdkValue& value) {
    // The bool and string overloads win over the generic one for exactly their own types, so true
    // reads as True, while an integer such as 5 is not squeezed into a bool.
    return std::visit(Overloaded{
                          [](bool flag) { return std::string(flag ? "True" : "False"); },
                          [](const std::string& text) { return text; },
                          [](const auto& number) { return Format("{0}", number); },
                      },
                      value);
}

/// Refuses a name that is already there, as the SDKs' maps do.
void AddUnique(SdkParameters& parameters, std::string name, SdkValue value) {
    if (std::ranges::find(parameters, name, &std::pair<std::string, SdkValue>::first) != parameters.end()) {
        throw ArgumentException(Format("An item with the same key has already been added. Key: {0}", name));
    }
    parameters.emplace_back(std::move(name), std::move(value));
}

} // namespace

void AnalyticsSinksSettings::SocialEvent::Describe(Fields& fields) {
    fields.Required("event", event);
    fields.Required("socialEvent", socialEvent);
    fields("copy", copy);
    // Has an effect only together with copy; AddEvent does not look at it otherwise.
    fields("copyAs", copyAs);
    fields("flag", flag);
}

void AnalyticsSinksSettings::PushParameter::Describe(Fields& fields) {
    fields.Required("name", name);
    fields("as", as);
}

void AnalyticsSinksSettings::PushEvent::Describe(Fields& fields) {
    // Compared with the cleaned, lower-case form from GetPushEventName, so an entry written with
    // capitals never matches.
    fields.Required("event", event);
    fields("parameters", parameters);
}

void AnalyticsSinksSettings::Describe(Fields& fields) {
    fields("socialEvents", socialEvents);
    fields("pushEvents", pushEvents);
}

void AttributionAnalyticsStorage::AddEvent(const AnalyticsEvent& analyticsEvent) {
    const auto& marketing = Model::MarketingEvents::AllEvents;
    if (std::ranges::find(marketing, analyticsEvent.Name) != marketing.end()) {
        _sdk.RecordEvent(analyticsEvent.Name, CreateAttributionEventData(analyticsEvent));
    }
}

SdkParameters AttributionAnalyticsStorage::CreateAttributionEventData(const AnalyticsEvent& analyticsEvent) {
    SdkParameters attributes;
    for (const auto& [name, value] : analyticsEvent.Parameters) {
        // Two names that differ before cleaning may be equal after it. AddUnique then throws out
        // of AddEvent, and the event is not recorded at all.
        AddUnique(attributes, SdkValues::NormalizeName(name), SdkValues::ToSdkValue(value));
    }
    return attributes;
}

void AnalyticsSocialStorage::AddEvent(const AnalyticsEvent& analyticsEvent) {
    const auto& events = _settings->socialEvents;
    const auto found = std::ranges::find(events, analyticsEvent.Name, &AnalyticsSinksSettings::SocialEvent::event);
    if (found == events.end()) {
        return;
    }
    SdkParameters parameters;
    if (found->copy) {
        // The event has to carry the parameter that the settings name here; there is no fallback
        // for a missing one.
        const AnalyticsEvent::Value& value = analyticsEvent.Parameters.at(*found->copy);
        parameters.emplace_back(found->copyAs.GetOrElse(*found->copy),
                                std::visit(
                                    [](const auto& kept) -> SdkValue {
                                        // A DateTime goes out as its tick count, a number; the
                                        // other kinds are passed on without being turned into
                                        // text.
                                        if constexpr (std::is_same_v<std::decay_t<decltype(kept)>, DateTime>) {
                                            return kept.Ticks();
                                        } else {
                                            return kept;
                                        }
                                    },
                                    value));
    }
    if (found->flag) {
        parameters.emplace_back(*found->flag, true);
    }
    // The names from copy, copyAs and flag go out as the settings write them, without the cleaning
    // that the attribution and push storages apply. With copy "level", copyAs "rank" and flag
    // "done", a level of 5 is sent as rank 5 and done true.
    SendEvent(_sdk, found->socialEvent, parameters);
}

void AnalyticsSocialStorage::SendEvent(ISocialSdk& sdk, const std::string& name, const SdkParameters& parameters) {
    std::vector<std::string> pairs;
    for (const auto& [key, value] : parameters) {
        pairs.push_back(Format("{0}: {1}", key, SdkValueText(value)));
    }
    SocialLog.Info("Send social event (name={0},parameters=[{1}])", name, Join("; ", pairs));
    sdk.LogAppEvent(name, parameters);
}

void PushAnalyticsStorage::AddEvent(const AnalyticsEvent& analyticsEvent) {
    const std::string pushName = GetPushEventName(analyticsEvent);
    if (const AnalyticsSinksSettings::PushEvent* admitted = IsPushEvent(pushName)) {
        _sdk.PostEvent(pushName, CreatePushEventData(analyticsEvent, *admitted));
    }
}

std::string PushAnalyticsStorage::GetPushEventName(const AnalyticsEvent& analyticsEvent) {
    return Text::ToLower(SdkValues::NormalizeName(analyticsEvent.Name));
}

const AnalyticsSinksSettings::PushEvent* PushAnalyticsStorage::IsPushEvent(const std::string& pushName) const {
    const auto& events = _settings->pushEvents;
    const auto found = std::ranges::find(events, pushName, &AnalyticsSinksSettings::PushEvent::event);
    return found == events.end() ? nullptr : &*found;
}

SdkParameters PushAnalyticsStorage::CreatePushEventData(const AnalyticsEvent& analyticsEvent,
                                                        const AnalyticsSinksSettings::PushEvent& admitted) {
    SdkParameters attributes;
    for (const auto& [name, value] : analyticsEvent.Parameters) {
        if (name == AnalyticsCompanion::PlayerIdProperty) {
            // Runs while the event's data is being built, so the SDK learns of a new player before
            // the event is posted, and only through an admitted event. The id is still checked
            // against the admitted list below and becomes an attribute only if it is named there.
            SetPlayerId(SdkValues::ToText(value));
        }
        const auto parameter =
            std::ranges::find(admitted.parameters, name, &AnalyticsSinksSettings::PushParameter::name);
        if (parameter != admitted.parameters.end()) {
            // A name given in `as` is used unchanged, otherwise the cleaned name. If two admitted
            // parameters end up with one name, AddUnique throws and the event is not posted.
            AddUnique(attributes, parameter->as.GetOrElse(SdkValues::NormalizeName(name)),
                      SdkValues::ToSdkValue(value));
        }
    }
    // The device's own platform holds over a parameter of that name.
    std::erase_if(attributes, [](const auto& attribute) { return attribute.first == "platform"; });
    attributes.emplace_back("platform", _operatingSystem);
    return attributes;
}

void PushAnalyticsStorage::SetPlayerId(const std::string& id) {
    // Starting from another id, the sequence A, A, B makes two calls to the SDK, one for the first
    // A and one for B.
    if (id != _lastPlayerId) {
        _lastPlayerId = id;
        _sdk.SetUserId(id);
    }
}

void AnalyticsToConsoleStorage::AddEvent(const AnalyticsEvent& analyticsEvent) {
    std::string text = "Analytics event: \n";
    text += Format("- name: {0} [parameters_count={1}]", analyticsEvent.Name, analyticsEvent.Parameters.size());
    for (const auto& [name, value] : analyticsEvent.Parameters) {
        text += Format("\n-- p.{0}: {1}", name, SdkValues::ToText(value));
    }
    // The text is passed as an argument, not as the format, so braces inside an event's values are
    // not taken for placeholders.
    ConsoleLog.Info("{0}", text);
}

namespace AnalyticsClientModule {
namespace {

void RegisterMobileAnalyticsStorage(Analytics::Client::AnalyticsSinks& sinks, bool useMobileAnalytics,
                                    const Sdks& sdks) {
    if (useMobileAnalytics) {
        // Only this pointer is guarded by the flag. The attribution, social and push services are
        // dereferenced whatever the flag says, so these must be there.
        sinks.push_back(std::make_shared<MobileAnalyticsAnalyticsStorage>(
            *sdks.services.analytics, sdks.session, sdks.services.device, sdks.onPlayerAuthorized));
    }
}

void RegisterAttributionStorage(Analytics::Client::AnalyticsSinks& sinks, const Sdks& sdks) {
    sinks.push_back(std::make_shared<AttributionAnalyticsStorage>(*sdks.services.attribution));
}

void RegisterSocialStorage(Analytics::Client::AnalyticsSinks& sinks, const Sdks& sdks) {
    sinks.push_back(std::make_shared<AnalyticsSocialStorage>(*sdks.services.social, sdks.settings));
}

void RegisterPushStorage(Analytics::Client::AnalyticsSinks& sinks, const Sdks& sdks) {
    sinks.push_back(std::make_shared<PushAnalyticsStorage>(*sdks.services.push, sdks.settings,
                                                           sdks.services.device.operatingSystem));
}

} // namespace

std::shared_ptr<Analytics::Client::AnalyticsClient> CreateClient(bool useMobileAnalytics, const Sdks& sdks,
                                                                 const Analytics::Client::AnalyticsSinks& more) {
    Analytics::Client::AnalyticsSinks sinks;
    RegisterMobileAnalyticsStorage(sinks, useMobileAnalytics, sdks);
    RegisterAttributionStorage(sinks, sdks);
    RegisterSocialStorage(sinks, sdks);
    RegisterPushStorage(sinks, sdks);
    sinks.insert(sinks.end(), more.begin(), more.end());
    return std::make_shared<Analytics::Client::AnalyticsClient>(
        std::make_shared<Analytics::Client::CompositeAnalyticsEventStorage>(std::move(sinks)));
}

} // namespace AnalyticsClientModule

} // namespace Qel::Lumo::Client
