/*
 * Works out when quests may be generated again, from the current time and that of the last
 * generation; with no last generation, the time has already come.
 */
#include "meta_model/liveops/quests/schedules.h"

namespace Qel::Lumo::Meta::Model {

bool CalendarPeriodSchedule::IsGenerationTime(DateTime now, Maybe<DateTime> lastGenerationAt) const {
    return !lastGenerationAt || GetNextTime(*lastGenerationAt) <= now;
}

Maybe<DateTime> CalendarPeriodSchedule::NextGeneration(DateTime now, Maybe<DateTime>) const {
    return GetNextTime(now);
}

QuestType CalendarPeriodSchedule::QuestType() const {
    return Period == CalendarPeriod::Daily ? QuestType::Daily : QuestType::Weekly;
}

DateTime CalendarPeriodSchedule::GetNextTime(DateTime time) const {
    constexpr int DaysInWeek = 7;
    constexpr int MonthsInYear = 12;
    switch (Period) {
    case CalendarPeriod::Daily:
        return time.Date().AddDays(1);
    case CalendarPeriod::Weekly:
        // With Sunday as 0 this lands on the next Monday: Monday gives 6 + 1 = 7 days, Saturday 1
        // + 1 = 2 and Sunday 0 + 1 = 1.
        return time.Date().AddDays((DaysInWeek - static_cast<int>(time.Weekday())) % DaysInWeek + 1);
    case CalendarPeriod::Monthly:
        // December gives the next year and 12 % 12 + 1 = 1, which is January. For November 11 / 12
        // is 0, so the year stays.
        return DateTime(time.Year() + time.Month() / MonthsInYear, time.Month() % MonthsInYear + 1, 1);
    }
    throw ArgumentOutOfRangeException(Format("Unsupported period value: {0}", Period));
}

bool RelativePeriodSchedule::IsGenerationTime(DateTime now, Maybe<DateTime> lastGenerationAt) const {
    return !lastGenerationAt || *lastGenerationAt + Period <= now;
}

Maybe<DateTime> RelativePeriodSchedule::NextGeneration(DateTime now, Maybe<DateTime> lastGenerationAt) const {
    // Once the period since the last generation has run out, a full period is counted from now
    // instead.
    return lastGenerationAt && now <= *lastGenerationAt + Period ? *lastGenerationAt + Period : now + Period;
}

QuestType RelativePeriodSchedule::QuestType() const {
    return Period <= TimeSpan::FromDays(1) ? QuestType::Daily : QuestType::Weekly;
}

} // namespace Qel::Lumo::Meta::Model
