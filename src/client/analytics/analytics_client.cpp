/*
 * Gathers the parameters of an event and passes it to a storage once it is complete. `CreateEvent`
 * stamps a builder with the current UTC time and copies the global properties into it; the caller
 * then adds its own values and calls `Complete`, which hands the event over. The composite storage
 * can stand behind the client to fan events out to several sinks. Blank names and texts raise an
 * exception before they reach an event.
 */
#include "client/analytics/analytics_client.h"

#include "base/clock.h"
#include "base/text.h"
#include "shared/foundation/log.h"

namespace Qel::Analytics::Client {
namespace {

const Lumo::Shared::Logger Log("Qel.Lumo.Client.Analytics.CompositeAnalyticsEventStorage");

const std::string& NotBlank(const std::string& text, std::string_view what) {
    if (Text::IsBlank(text)) {
        throw ArgumentException(Format("{0} cannot be null or empty", what));
    }
    return text;
}

const std::string& ParameterName(const std::string& name) {
    return NotBlank(name, "Event parameter name");
}

const std::string& ParameterText(const std::string& value) {
    return NotBlank(value, "Event parameter value");
}

// Keeps only a reference to the storage, which therefore has to outlive the builder.
class AnalyticsEventBuilder final : public IAnalyticsEventBuilder {
public:
    AnalyticsEventBuilder(const std::string& name, DateTime createdAt, IAnalyticsEventsStorage& eventsStorage)
        : _event{NotBlank(name, "Event name"), createdAt, {}}, _eventsStorage(eventsStorage) {}

    const std::string& Name() const override { return _event.Name; }
    DateTime CreatedAt() const override { return _event.CreatedAt; }

    IAnalyticsEventBuilder& Set(const std::string& name, int value) override { return Store(name, value); }
    IAnalyticsEventBuilder& Set(const std::string& name, bool value) override { return Store(name, value); }
    IAnalyticsEventBuilder& Set(const std::string& name, double value) override { return Store(name, value); }
    IAnalyticsEventBuilder& Set(const std::string& name, DateTime value) override { return Store(name, value); }
    IAnalyticsEventBuilder& Set(const std::string& name, const std::string& value) override {
        return Store(name, ParameterText(value));
    }

    void Complete() override {
        if (_completed) {
            throw InvalidOperationException("Event already completed");
        }
        _eventsStorage.AddEvent(_event);
        // Set only after the storage has taken the event: if `AddEvent` throws, the event stays
        // open and `Complete` can be called again.
        _completed = true;
    }

private:
    IAnalyticsEventBuilder& Store(const std::string& name, AnalyticsEvent::Value value) {
        if (_completed) {
            throw InvalidOperationException("Event already completed and cannot be changed");
        }
        // A later value replaces an earlier one of the same name, even of another kind, so a
        // caller's `Set` overrides a global property.
        _event.Parameters.insert_or_assign(ParameterName(name), std::move(value));
        return *this;
    }

    AnalyticsEvent _event;
    IAnalyticsEventsStorage& _eventsStorage;
    bool _completed = false;
};

// What a sink throws stops here, so behind the composite `Complete` marks an event as done even if
// a sink refused it.
void ForEachSink(const AnalyticsSinks& sinks, std::string_view failure, const auto& action) {
    for (const auto& sink : sinks) {
        try {
            action(*sink);
        } catch (...) {
            Log.Error(std::current_exception(), failure);
        }
    }
}

} // namespace

AnalyticsClient::AnalyticsClient(std::shared_ptr<IAnalyticsEventsStorage> eventsStorage)
    : _eventsStorage(std::move(eventsStorage)) {
    // Checked once here, because `CreateEvent` and `Flush` dereference the pointer without a test.
    if (!_eventsStorage) {
        throw ArgumentNullException("eventsStorage");
    }
}

void AnalyticsClient::SetGlobalProperty(const std::string& name, int value) {
    _intGlobals.insert_or_assign(ParameterName(name), value);
}

void AnalyticsClient::SetGlobalProperty(const std::string& name, const std::string& value) {
    _stringGlobals.insert_or_assign(ParameterName(name), ParameterText(value));
}

void AnalyticsClient::SetGlobalProperty(const std::string& name, DateTime value) {
    _dtGlobals.insert_or_assign(ParameterName(name), value);
}

// Globals are copied now, so changing them later does not touch a builder already handed out.
std::unique_ptr<IAnalyticsEventBuilder> AnalyticsClient::CreateEvent(const std::string& eventName) {
    auto builder = std::make_unique<AnalyticsEventBuilder>(eventName, Clock::UtcNow(), *_eventsStorage);
    const auto copy = [&builder](const auto& globals) {
        for (const auto& [name, value] : globals) {
            builder->Set(name, value);
        }
    };
    // The order settles a clash of names, as each `Set` replaces the one before: with 5 stored as
    // a number and "five" as a text, the event carries "five", whichever was set last.
    copy(_intGlobals);
    copy(_stringGlobals);
    copy(_dtGlobals);
    return builder;
}

void CompositeAnalyticsEventStorage::AddEvent(const AnalyticsEvent& analyticsEvent) {
    ForEachSink(_storages, "Unexpected error on add event to analytics storage",
                [&](IAnalyticsEventsStorage& sink) { sink.AddEvent(analyticsEvent); });
}

void CompositeAnalyticsEventStorage::Flush() {
    ForEachSink(_storages, "Unexpected error on flush analytics storage",
                [](IAnalyticsEventsStorage& sink) { sink.Flush(); });
}

} // namespace Qel::Analytics::Client
