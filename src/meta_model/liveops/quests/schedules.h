#pragma once

#include <cstdint>

#include "base/date_time.h"
#include "base/maybe.h"
#include "meta_model/liveops/quests/quest_type.h"

namespace Qel::Lumo::Meta::Model {

/// Tells a group when to hand out new quests.
class ISchedule {
public:
    virtual ~ISchedule() = default;

    virtual bool IsGenerationTime(DateTime now, Maybe<DateTime> lastGenerationAt) const = 0;
    virtual Maybe<DateTime> NextGeneration(DateTime now, Maybe<DateTime> lastGenerationAt) const = 0;
    virtual Model::QuestType QuestType() const = 0;
};

/// A unit of the UTC calendar. Weeks begin on Monday.
enum class CalendarPeriod : std::int32_t { Daily, Weekly, Monthly };
QEL_ENUM_NAMES(CalendarPeriod, Daily, Weekly, Monthly);

/// Renews whenever a calendar period begins.
class CalendarPeriodSchedule final : public ISchedule {
public:
    explicit CalendarPeriodSchedule(CalendarPeriod period) : Period(period) {}

    bool IsGenerationTime(DateTime now, Maybe<DateTime> lastGenerationAt) const override;
    Maybe<DateTime> NextGeneration(DateTime now, Maybe<DateTime> lastGenerationAt) const override;
    Model::QuestType QuestType() const override;

    const CalendarPeriod Period;

private:
    DateTime GetNextTime(DateTime time) const;
};

/// Renews a fixed time after it last did.
class RelativePeriodSchedule final : public ISchedule {
public:
    explicit RelativePeriodSchedule(TimeSpan period) : Period(period) {}

    bool IsGenerationTime(DateTime now, Maybe<DateTime> lastGenerationAt) const override;
    Maybe<DateTime> NextGeneration(DateTime now, Maybe<DateTime> lastGenerationAt) const override;
    Model::QuestType QuestType() const override;

    const TimeSpan Period;
};

} // namespace Qel::Lumo::Meta::Model
