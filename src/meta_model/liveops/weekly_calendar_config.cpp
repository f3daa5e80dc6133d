/*
 * Converts calendars between raw configuration tables, the descriptions that the code works with,
 * and the blueprints of the internal configuration. Parse checks what it reads and gathers errors,
 * Serialize writes the descriptions out, and Deserialize reads that output back without gathering
 * errors. Both readers pick their tables through CalendarsOf and share their keys with the writer,
 * so a change to a key or a default has to suit all three steps.
 */
#include "meta_model/liveops/weekly_calendar_config.h"

#include <utility>

#include "meta_model/config/bundle_companion.h"
#include "meta_model/economy/bundle_access.h"
#include "meta_model/economy/rewards_config.h"
#include "meta_model/economy/row_reader.h"
#include "meta_model/economy/sequences.h"

namespace Qel::Lumo::Meta::Model {

using namespace BundleValueProviderCompanion;
using BundleCompanion::SetIfPresent;

namespace {

const BlueprintId GeneralCalendarBlueprintId{WeeklyCalendarDescription::GeneralCalendarId};
const Tag CalendarTag{"weekly_calendar"};
const BundleKey TimeFrameKey{"TimeFrame"};
const BundleKey RewardKey{"Reward"};
const BundleKey Notify1Key{"Notify1"};
const BundleKey Notify2Key{"Notify2"};
const BundleKey SubscriptionTierKey{"SubscriptionTier"};
const BundleKey IsContinuousKey{"isContinuous"};
const BundleKey EventIdKey{"eventId"};
// Only the serialized form has this list; a raw table holds the days as its rows.
const BundleKey EntriesListKey{"Entries"};

Blueprints CalendarsOf(const GameConfig& config) {
    Blueprints calendars = config.Blueprints.FindByTag(CalendarTag);
    // The general calendar may lack the tag and is then added by its id; one that has the tag is
    // already in the list and would otherwise appear twice.
    if (const auto general = config.Blueprints.FindById(GeneralCalendarBlueprintId);
        general && !general->HasTag(CalendarTag)) {
        calendars.push_back(*general);
    }
    return calendars;
}

// The reader of the table and those of its days share one error list, so a single pass can report
// problems from several days and fields before the calendar is refused.
Parsed<WeeklyCalendarDescription> ParseCalendar(const Blueprint& table, RewardsIntermediateConfig& rewards,
                                                const EventDescriptions& knownEvents) {
    Errors errors;
    RowReader row(table, errors);
    WeeklyCalendarDescription calendar{
        .Id = table.Id().Value(),
        .TimeFrame = row.DurationOpt(TimeFrameKey).GetOrElse(WeeklyCalendarDescription::DefaultTimeFrame),
        .Notify1 = row.DurationOpt(Notify1Key),
        .Notify2 = row.DurationOpt(Notify2Key),
        .IsContinuous = row.Take(ValidationHelpers::ValidatedBool(table, IsContinuousKey, false)),
        .SubscriptionTier = row.EnumOpt<SubscriptionTier>(SubscriptionTierKey),
        .Event = row.Take(ValidationHelpers::ValidatedEventIdOpt(table, EventIdKey, knownEvents)),
        .Entries = Mapped(table.DataList(),
                          [&](const BundleSnapshot& day) {
                              return WeeklyCalendarDescription::Entry{
                                  RowReader(day, table, errors).Reward(RewardKey, rewards)};
                          }),
    };
    // PlayerWeeklyCalendar divides the elapsed time by this length to number the days, so zero
    // must not get through. A missing value has already become 24 hours here.
    if (calendar.TimeFrame <= TimeSpan::Zero()) {
        row.Fail(TimeFrameKey, "Time frame should be longer than zero");
    }
    return UnlessFailed(errors, std::move(calendar));
}

Blueprint WriteCalendar(const WeeklyCalendarDescription& calendar) {
    const Bundle data;
    // A day is stored as no more than its reward's id; the reward itself comes from the collection
    // given to Deserialize.
    data.Set(EntriesListKey, ToIndexedBundle(calendar.Entries, [](const auto& day) {
                 return BundleSnapshot{{RewardKey, day.Reward.Id}};
             }));
    // Left out when it equals the default, which ReadCalendar puts back. Changing the default
    // would therefore also change calendars that were already written without a value.
    SetUnless(data, TimeFrameKey, calendar.TimeFrame, WeeklyCalendarDescription::DefaultTimeFrame);
    SetIfPresent(data, Notify1Key, calendar.Notify1);
    SetIfPresent(data, Notify2Key, calendar.Notify2);
    SetIfPresent(data, SubscriptionTierKey, calendar.SubscriptionTier);
    data.Set(IsContinuousKey, calendar.IsContinuous);
    SetIfPresent(data, EventIdKey, calendar.Event);
    // The tag is added whether or not the source table had it, so CalendarsOf finds a serialized
    // general calendar by its tag.
    return {BlueprintId(calendar.Id), data.CreateSnapshot(), {CalendarTag}};
}

WeeklyCalendarDescription ReadCalendar(const Blueprint& calendar, const RewardsCollection& rewards) {
    return {
        .Id = calendar.Id().Value(),
        .TimeFrame = FindAsTimeSpan(calendar, TimeFrameKey).GetOrElse(WeeklyCalendarDescription::DefaultTimeFrame),
        .Notify1 = FindAsTimeSpan(calendar, Notify1Key),
        .Notify2 = FindAsTimeSpan(calendar, Notify2Key),
        .IsContinuous = GetAsBool(calendar, IsContinuousKey, false),
        .SubscriptionTier = FindAsEnum<SubscriptionTier>(calendar, SubscriptionTierKey),
        .Event = calendar.FindAsString(EventIdKey),
        .Entries =
            FromIndexedBundle(calendar / EntriesListKey,
                              [&rewards](const BundleSnapshot& day) {
                                  // The id has to be in the collection already, so the rewards
                                  // must be read before the calendars.
                                  return WeeklyCalendarDescription::Entry{rewards.GetById(day[RewardKey].AsString())};
                              }),
    };
}

} // namespace

Parsed<std::vector<WeeklyCalendarDescription>> WeeklyCalendarConfig::Parse(const GameConfig& rawGameConfig,
                                                                           RewardsIntermediateConfig& rewards,
                                                                           const EventDescriptions& knownEvents) {
    return ParseEach<WeeklyCalendarDescription>(
        CalendarsOf(rawGameConfig), [&](const Blueprint& table) { return ParseCalendar(table, rewards, knownEvents); });
}

Blueprints WeeklyCalendarConfig::Serialize(const std::vector<WeeklyCalendarDescription>& calendars) {
    return Mapped(calendars, WriteCalendar);
}

std::vector<WeeklyCalendarDescription> WeeklyCalendarConfig::Deserialize(const GameConfig& internalGameConfig,
                                                                         const RewardsCollection& rewards) {
    return Mapped(CalendarsOf(internalGameConfig),
                  [&rewards](const Blueprint& calendar) { return ReadCalendar(calendar, rewards); });
}

} // namespace Qel::Lumo::Meta::Model
