/*
 * Stands in for an analytics client where events are to go nowhere. Callers need no special case:
 * they build and complete events as usual, and each call returns without storing its arguments.
 */
#pragma once

#include "shared/foundation/analytics_client.h"

namespace Qel::Lumo::Shared {

/// Accepts every event and keeps none.
class AnalyticsNullClient final : public Analytics::Client::IAnalyticsClient {
public:
    void SetGlobalProperty(const std::string&, int) override {}
    void SetGlobalProperty(const std::string&, const std::string&) override {}
    void SetGlobalProperty(const std::string&, DateTime) override {}
    // Gives a real builder rather than null, so that a chain of calls on the result works.
    std::unique_ptr<Analytics::Client::IAnalyticsEventBuilder> CreateEvent(const std::string&) override {
        return std::make_unique<EventBuilder>();
    }
    void Flush() override {}

private:
    struct EventBuilder final : Analytics::Client::IAnalyticsEventBuilder {
        const std::string& Name() const override { return name; }
        // A fixed value, not the time of the call.
        DateTime CreatedAt() const override { return DateTime::MinValue(); }
        EventBuilder& Set(const std::string&, int) override { return *this; }
        EventBuilder& Set(const std::string&, bool) override { return *this; }
        EventBuilder& Set(const std::string&, double) override { return *this; }
        EventBuilder& Set(const std::string&, const std::string&) override { return *this; }
        EventBuilder& Set(const std::string&, DateTime) override { return *this; }
        void Complete() override {}

        // The same for each event, whatever name was asked for. It is a member because the getter
        // returns a reference to it, which holds as long as the builder lives.
        std::string name = "(null)";
    };
};

} // namespace Qel::Lumo::Shared
