#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "base/ordered_map.h"
#include "shared/foundation/analytics_client.h"

namespace Qel::Analytics::Client {

/// A finished event.
struct AnalyticsEvent {
    using Value = std::variant<int, bool, double, std::string, DateTime>;

    std::string Name;
    DateTime CreatedAt;
    OrderedMap<std::string, Value> Parameters;
};

/// Where finished events go.
class IAnalyticsEventsStorage {
public:
    virtual ~IAnalyticsEventsStorage() = default;
    virtual void AddEvent(const AnalyticsEvent& analyticsEvent) = 0;
    virtual void Flush() = 0;
};

/// Stamps events with the time and the global properties, and hands them to one storage. Main thread only.
class AnalyticsClient final : public IAnalyticsClient {
public:
    explicit AnalyticsClient(std::shared_ptr<IAnalyticsEventsStorage> eventsStorage);

    void SetGlobalProperty(const std::string& name, int value) override;
    void SetGlobalProperty(const std::string& name, const std::string& value) override;
    void SetGlobalProperty(const std::string& name, DateTime value) override;
    /// Of globals with one name, a date holds over a text and a text over a number.
    std::unique_ptr<IAnalyticsEventBuilder> CreateEvent(const std::string& eventName) override;
    void Flush() override { _eventsStorage->Flush(); }

private:
    OrderedMap<std::string, int> _intGlobals;
    OrderedMap<std::string, std::string> _stringGlobals;
    OrderedMap<std::string, DateTime> _dtGlobals;
    std::shared_ptr<IAnalyticsEventsStorage> _eventsStorage;
};

using AnalyticsSinks = std::vector<std::shared_ptr<IAnalyticsEventsStorage>>;

/// Gives every event to each sink in turn. One that throws is logged, and keeps nothing from the others.
class CompositeAnalyticsEventStorage final : public IAnalyticsEventsStorage {
public:
    explicit CompositeAnalyticsEventStorage(AnalyticsSinks storages) : _storages(std::move(storages)) {}

    void AddEvent(const AnalyticsEvent& analyticsEvent) override;
    void Flush() override;

private:
    AnalyticsSinks _storages;
};

} // namespace Qel::Analytics::Client
