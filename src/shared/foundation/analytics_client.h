#pragma once

#include <memory>
#include <string>

#include "base/date_time.h"

namespace Qel::Analytics::Client {

/// One event under construction: `client.CreateEvent("name")->Set("step", 3).Complete()`.
class IAnalyticsEventBuilder {
public:
    virtual ~IAnalyticsEventBuilder() = default;

    virtual const std::string& Name() const = 0;
    virtual DateTime CreatedAt() const = 0;

    virtual IAnalyticsEventBuilder& Set(const std::string& name, int value) = 0;
    virtual IAnalyticsEventBuilder& Set(const std::string& name, bool value) = 0;
    virtual IAnalyticsEventBuilder& Set(const std::string& name, double value) = 0;
    /// The value must not be blank.
    virtual IAnalyticsEventBuilder& Set(const std::string& name, const std::string& value) = 0;
    virtual IAnalyticsEventBuilder& Set(const std::string& name, DateTime value) = 0;
    IAnalyticsEventBuilder& Set(const std::string& name, const char* value) { return Set(name, std::string(value)); }

    /// Hands the event on. Call it once.
    virtual void Complete() = 0;
};

/// Where every part of the game reports its analytics events.
class IAnalyticsClient {
public:
    virtual ~IAnalyticsClient() = default;

    /// A global property goes with every later event.
    virtual void SetGlobalProperty(const std::string& name, int value) = 0;
    virtual void SetGlobalProperty(const std::string& name, const std::string& value) = 0;
    virtual void SetGlobalProperty(const std::string& name, DateTime value) = 0;

    virtual std::unique_ptr<IAnalyticsEventBuilder> CreateEvent(const std::string& eventName) = 0;
    virtual void Flush() = 0;
};

} // namespace Qel::Analytics::Client
