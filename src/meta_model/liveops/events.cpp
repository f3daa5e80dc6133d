/*
 * Carries events between raw tables, typed descriptions and compiled blueprints. Raw and compiled
 * events share one tag and the same date keys. The dates are validated in Parse alone; Deserialize
 * reads them as they stand.
 */
#include "meta_model/liveops/events.h"

#include <utility>

#include "meta_model/economy/row_reader.h"
#include "meta_model/economy/sequences.h"

namespace Qel::Lumo::Meta::Model {

namespace {

const Tag BlueprintTag{"event"};
const BundleKey StartDateKey{"start"};
const BundleKey EndDateKey{"end"};

Parsed<EventDescription> ParseEvent(const Blueprint& table) {
    Errors errors;
    RowReader row(table, errors);
    EventDescription event{table.Id().Value(), row.Take(ValidationHelpers::ValidatedDate(table, table, StartDateKey)),
                           row.Take(ValidationHelpers::ValidatedDate(table, table, EndDateKey))};
    // Compared only when both dates were read, so a bad date does not bring a second, misleading
    // error. Equal dates pass, but such an event is never active because its end is exclusive.
    if (!row.Failed() && event.StartDate > event.EndDate) {
        row.Fail(StartDateKey, "Start date is greater than end");
    }
    return UnlessFailed(errors, std::move(event));
}

} // namespace

const EventDescription& GetEvent(const EventDescriptions& events, const std::string& id) {
    // Ids must match exactly, case included. The result refers into `events`, so that vector has
    // to outlive its use.
    const auto* event = FindSingle(events, [&id](const EventDescription& candidate) { return candidate.Id == id; });
    Ensure::That(event != nullptr, "Event not found: " + id);
    return *event;
}

Parsed<EventDescriptions> EventsParser::Parse(const GameConfig& rawConfig) {
    return ParseEach<EventDescription>(rawConfig.Blueprints.FindByTag(BlueprintTag), ParseEvent);
}

std::vector<Blueprint> EventsSerializer::Serialize(const EventDescriptions& events) {
    return Mapped(events, [](const EventDescription& event) {
        // The tag must be put on here, because Deserialize finds events by it and not by id.
        return Blueprint(BlueprintId(event.Id),
                         BundleSnapshot{{StartDateKey, event.StartDate}, {EndDateKey, event.EndDate}}, {BlueprintTag});
    });
}

EventDescriptions EventsSerializer::Deserialize(const GameConfig& internalGameConfig) {
    return Mapped(internalGameConfig.Blueprints.FindByTag(BlueprintTag), [](const Blueprint& event) {
        return EventDescription{event.Id().Value(), event[StartDateKey].AsDateTime(), event[EndDateKey].AsDateTime()};
    });
}

} // namespace Qel::Lumo::Meta::Model
