#pragma once

#include <string>
#include <vector>

#include "meta_engine/model/game_config.h"
#include "meta_model/config/parsed.h"

namespace Qel::Lumo::Meta::Model {

/// A named window of time, to which quests, offers and calendars can be bound.
struct EventDescription {
    std::string Id;
    DateTime StartDate;
    /// Exclusive.
    DateTime EndDate;

    bool IsBeforeEvent(DateTime now) const { return now < StartDate; }
    bool IsAfterEvent(DateTime now) const { return now >= EndDate; }
    bool IsActive(DateTime now) const { return !IsBeforeEvent(now) && !IsAfterEvent(now); }
    TimeSpan GetTimeLeft(DateTime now) const { return IsActive(now) ? EndDate - now : TimeSpan::Zero(); }
};

using EventDescriptions = std::vector<EventDescription>;

/// The one event of that id, which must be there.
const EventDescription& GetEvent(const EventDescriptions& events, const std::string& id);

namespace EventsParser {

Parsed<EventDescriptions> Parse(const GameConfig& rawConfig);

} // namespace EventsParser

namespace EventsSerializer {

std::vector<Blueprint> Serialize(const EventDescriptions& events);
EventDescriptions Deserialize(const GameConfig& internalGameConfig);

} // namespace EventsSerializer

} // namespace Qel::Lumo::Meta::Model
