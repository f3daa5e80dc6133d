/*
 * Moves a player's reward calendar from day to day, restarts it and pays out its days, with the
 * progress kept in the bundle of one player item. Update advances time: it compares today's number
 * with the streak and the last covered day, then continues the cycle, wraps into a new one or
 * starts over. ClaimRewards pays the days between the claimed mark and the streak, while
 * ClaimContinuousRewards pays a separate run of days set aside earlier. Both claims go by stored
 * numbers, so Update has to run first for them to see the current day.
 */
#include "meta_model/liveops/weekly_calendar.h"

#include <algorithm>
#include <utility>

#include "meta_model/config/bundle_companion.h"
#include "meta_model/economy/rewards_granter.h"
#include "meta_model/economy/weighted_draw.h"

namespace Qel::Lumo::Meta::Model {

using namespace BundleValueProviderCompanion;

namespace {

const BundleKey StartedAtKey{"started_at"};
const BundleKey StreakKey{"streak"};
const BundleKey ClaimedStreakKey{"claimed_streak"};
const BundleKey CompletedKey{"completed"};
const BundleKey SeedKey{"seed"};
const BundleKey UnclaimedRewardsOffset{"u_offset"};
const BundleKey UnclaimedRewardsCount{"u_count"};

} // namespace

// _backedBundle takes its id from _description, so _description has to stay declared before it.
PlayerWeeklyCalendar::PlayerWeeklyCalendar(const Player& player,
                                           std::shared_ptr<const WeeklyCalendarDescription> description)
    : _description(std::move(description)), _backedBundle(player.Items(), ItemId(_description->Id)) {}

DateTime PlayerWeeklyCalendar::StartedAt() const {
    return FindAsDateTime(_backedBundle, StartedAtKey).GetOrElse(DateTime::MinValue());
}

// With nothing stored, the calendar reads as day 1 with 0 claimed, the same numbers that its first
// Reset writes.
int PlayerWeeklyCalendar::Streak() const {
    return _backedBundle.GetAsInt(StreakKey, 1);
}

int PlayerWeeklyCalendar::ClaimedStreak() const {
    return _backedBundle.GetAsInt(ClaimedStreakKey, 0);
}

bool PlayerWeeklyCalendar::IsCompleted() const {
    return GetAsBool(_backedBundle, CompletedKey, false);
}

int PlayerWeeklyCalendar::BaseSeed() const {
    return _backedBundle.GetAsInt(SeedKey, 1);
}

std::vector<UnclaimedReward> PlayerWeeklyCalendar::GetUnclaimedRewards() const {
    std::vector<UnclaimedReward> days;
    for (int i = 0; i < _backedBundle.GetAsInt(UnclaimedRewardsCount, 0); ++i) {
        // The stored offset counts from 0 and may run past the last entry. With 7 entries, offset
        // 5 and count 4 the positions are 5, 6, 0 and 1, so the days are 6, 7, 1 and 2.
        const int position = CheckedRemainder(_backedBundle[UnclaimedRewardsOffset].AsInt() + i, Length());
        days.push_back({position + 1, At(_description->Entries, position).Reward});
    }
    return days;
}

Maybe<RewardsContainer> PlayerWeeklyCalendar::GetCurrentRewardContainer() const {
    return ClaimedStreak() < Length() ? Some(At(_description->Entries, ClaimedStreak()).Reward) : std::nullopt;
}

RewardThings PlayerWeeklyCalendar::GetLastClaimedRewards() const {
    const int dayNumber = ClaimedStreak();
    Ensure::That(dayNumber >= 1, "There are no claimed rewards in weekly calendar");
    // The sum has to match the one in GrantDay, and the result holds only until Reset stores
    // another seed.
    Random random(WrappingAdd(BaseSeed(), dayNumber));
    return At(_description->Entries, dayNumber - 1).Reward.Open(random);
}

void PlayerWeeklyCalendar::Update(DateTime now, DateTime continuousUntil, const EventDescriptions& knownEvents) {
    // The empty check also keeps the remainders by Length() further down from dividing by zero.
    if (Length() == 0 || IsCompleted()) {
        return;
    }
    const EventDescription* event = _description->Event ? &GetEvent(knownEvents, *_description->Event) : nullptr;
    if (event == nullptr || event->IsActive(now)) {
        UpdateInternal(now, continuousUntil);
    } else if (event->IsAfterEvent(now)) {
        _backedBundle.Set(CompletedKey, true);
        if (_backedBundle.Contains(StartedAtKey)) {
            // Time is counted only up to the event's end, so later days add nothing to the streak.
            UpdateInternal(event->EndDate, continuousUntil);
            SetAsideAvailableDays();
        }
    }
}

void PlayerWeeklyCalendar::ClaimRewards(LumoPlayer& lumoPlayer) {
    Ensure::That(HasAvailableRewards(),
                 Format("There are no available rewards in weekly calendar: streak={0}, claimed={1}", Streak(),
                        ClaimedStreak()));
    for (int dayNumber = ClaimedStreak() + 1; dayNumber <= Streak(); ++dayNumber) {
        GrantDay(dayNumber, lumoPlayer);
    }
    _backedBundle.Set(ClaimedStreakKey, Streak());
}

void PlayerWeeklyCalendar::ClaimContinuousRewards(LumoPlayer& lumoPlayer) {
    const auto days = GetUnclaimedRewards();
    Ensure::That(!days.empty(), "There are no unclaimed rewards");
    for (const UnclaimedReward& day : days) {
        GrantDay(day.DayNumber, lumoPlayer);
    }
    _backedBundle.Remove(UnclaimedRewardsOffset);
    _backedBundle.Remove(UnclaimedRewardsCount);
}

DateTime PlayerWeeklyCalendar::StartOfDay(int daysAfterStart) const {
    return StartedAt() + TimeSpan(_description->TimeFrame.Ticks() * daysAfterStart);
}

// Whole frames since the start, plus one: 50 hours into a calendar of 24-hour days is day 3.
int PlayerWeeklyCalendar::DayNumberAt(DateTime time) const {
    return SaturatingCast(
        static_cast<double>(CheckedDivide((time - StartedAt()).Ticks(), _description->TimeFrame.Ticks()) + 1));
}

void PlayerWeeklyCalendar::UpdateInternal(DateTime now, DateTime continuousUntil) {
    if (!_backedBundle.Contains(StartedAtKey)) {
        Reset(now, 1, 0);
        return;
    }
    if (now < NextTimeFrameStartedAt()) {
        return;
    }
    const int today = DayNumberAt(now);
    // The last day that counts as seen, capped at today; 0 when the coverage ended by the start of
    // this cycle.
    const int covered = continuousUntil > StartedAt() ? DayNumberAt(std::min(now, continuousUntil)) : 0;
    const int claimed = ClaimedStreak();
    const bool missedADay = today - std::max(Streak(), covered) > 1;

    if (!missedADay && today <= Length()) {
        _backedBundle.Set(StreakKey, today);
        // Coverage that ran out before today leaves its unclaimed days to the other claim: with 2
        // claimed, 4 covered and today 5, days 3 and 4 are set aside and day 5 stays for
        // ClaimRewards.
        if (claimed < covered && covered < today) {
            SetUnclaimedRewards(claimed, covered - claimed);
            _backedBundle.Set(ClaimedStreakKey, covered);
        }
        return;
    }

    // The cycle ends. Of its unclaimed days only the covered ones survive, and no more than one calendar's worth.
    const int firstKept = std::max({today - Length(), 0, claimed});
    // With 7 entries, today 10, 1 claimed and 9 covered, firstKept is 3 and six days are kept, 4
    // to 9.
    const int keptCount = covered - firstKept;
    if (missedADay) {
        if (keptCount > 0) {
            SetUnclaimedRewards(firstKept, keptCount);
        }
        Reset(now, 1, 0);
        return;
    }

    // Day 10 with 7 entries is day 3 of the new cycle, with 7 days before it.
    const int dayOfNewCycle = (today - 1) % Length() + 1;
    const int daysBeforeNewCycle = today - dayOfNewCycle;
    int newCycleDaysSetAside = 0;
    if (keptCount > 0 && covered < today) {
        SetUnclaimedRewards(firstKept, keptCount);
        // With 9 covered, days 1 and 2 of the new cycle are already in the set-aside run, so they
        // start as claimed and are not paid twice.
        newCycleDaysSetAside = std::max(0, covered - daysBeforeNewCycle);
    } else if (keptCount > 0) {
        // Today is covered too, so the new cycle's days stay with ClaimRewards and only those
        // before it are set aside.
        SetUnclaimedRewards(firstKept, keptCount - dayOfNewCycle);
    }
    // Starting at a frame boundary rather than at now keeps the hour at which the days change.
    Reset(StartOfDay(daysBeforeNewCycle), dayOfNewCycle, newCycleDaysSetAside);
}

void PlayerWeeklyCalendar::SetAsideAvailableDays() {
    const int count = std::max(0, _backedBundle.GetAsInt(UnclaimedRewardsCount, 0));
    const int offset = count > 0 ? _backedBundle[UnclaimedRewardsOffset].AsInt() : ClaimedStreak();
    // The days set aside are one unbroken run. Days that do not continue it stay available to the ordinary claim.
    if (HasAvailableRewards() && (offset + count) % Length() == ClaimedStreak()) {
        // An offset of 2, a count of 2 and a claimed mark of 4 join up; with a streak of 5 the run
        // becomes days 3 to 5.
        _backedBundle.Set(UnclaimedRewardsOffset, offset);
        _backedBundle.Set(UnclaimedRewardsCount, count + AvailableRewards());
        _backedBundle.Set(ClaimedStreakKey, Streak());
    }
}

// The set-aside run is left alone, so it outlives the cycle that it came from.
void PlayerWeeklyCalendar::Reset(DateTime now, int streak, int claimed) {
    _backedBundle.Set(StartedAtKey, now);
    _backedBundle.Set(StreakKey, streak);
    _backedBundle.Set(ClaimedStreakKey, claimed);
    _backedBundle.Set(SeedKey, FreshSeed());
}

void PlayerWeeklyCalendar::SetUnclaimedRewards(int offset, int count) {
    _backedBundle.Set(UnclaimedRewardsOffset, offset);
    _backedBundle.Set(UnclaimedRewardsCount, std::min(count, Length()));
}

void PlayerWeeklyCalendar::GrantDay(int dayNumber, LumoPlayer& lumoPlayer) const {
    Random random(WrappingAdd(BaseSeed(), dayNumber));
    DefaultRewardsGranter granter(lumoPlayer, RewardGrantReason::WeeklyCalendar(dayNumber),
                                  RewardSource::WeeklyCalendar(Id(), dayNumber));
    granter.Grant(At(_description->Entries, dayNumber - 1).Reward, random);
}

} // namespace Qel::Lumo::Meta::Model
