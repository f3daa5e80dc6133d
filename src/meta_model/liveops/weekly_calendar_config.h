#pragma once

#include <vector>

#include "meta_model/config/parsed.h"
#include "meta_model/liveops/weekly_calendar.h"

namespace Qel::Lumo::Meta::Model {

class RewardsIntermediateConfig;
struct RewardsCollection;

/// A calendar is a table tagged "weekly_calendar", or the table of that id; each row is one day.
namespace WeeklyCalendarConfig {

Parsed<std::vector<WeeklyCalendarDescription>>
Parse(const GameConfig& rawGameConfig, RewardsIntermediateConfig& rewards, const EventDescriptions& knownEvents);
Blueprints Serialize(const std::vector<WeeklyCalendarDescription>& calendars);
std::vector<WeeklyCalendarDescription> Deserialize(const GameConfig& internalGameConfig,
                                                   const RewardsCollection& rewards);

/// Stands in when none is configured. It has no days, and so never moves.
inline WeeklyCalendarDescription DefaultGeneralCalendar() {
    return {};
}

} // namespace WeeklyCalendarConfig

} // namespace Qel::Lumo::Meta::Model
