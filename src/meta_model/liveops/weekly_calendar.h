#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "meta_model/config/lazy_bundle.h"
#include "meta_model/economy/rewards_container.h"
#include "meta_model/economy/shops/subscriptions.h"
#include "meta_model/liveops/events.h"

namespace Qel::Lumo::Meta::Model {

class LumoPlayer;

/// A calendar of rewards for coming back on consecutive days.
struct WeeklyCalendarDescription {
    /// One day.
    struct Entry {
        RewardsContainer Reward;
    };

    static constexpr TimeSpan DefaultTimeFrame = TimeSpan::FromHours(24);
    static constexpr std::string_view GeneralCalendarId = "weekly_calendar";

    /// Also the id of the player item that stores the calendar.
    std::string Id = std::string(GeneralCalendarId);
    /// The length of one day.
    TimeSpan TimeFrame = DefaultTimeFrame;
    /// How long after a day begins, and before it ends, the client reminds the player.
    Maybe<TimeSpan> Notify1;
    Maybe<TimeSpan> Notify2;
    bool IsContinuous = false;
    /// The tier that opens it; without one it is open to all.
    Maybe<Model::SubscriptionTier> SubscriptionTier;
    Maybe<std::string> Event;
    std::vector<Entry> Entries;
};

/// A day that was set aside for a later claim.
struct UnclaimedReward {
    /// From 1.
    int DayNumber = 0;
    RewardsContainer Reward;
};

/// A player's streak in one calendar. This is a view: copies are the same calendar.
class PlayerWeeklyCalendar {
public:
    PlayerWeeklyCalendar(const Player& player, std::shared_ptr<const WeeklyCalendarDescription> description);

    const WeeklyCalendarDescription& Description() const { return *_description; }
    const std::string& Id() const { return _description->Id; }
    DateTime StartedAt() const;
    /// The days reached in this cycle, and how many of them were claimed.
    int Streak() const;
    int ClaimedStreak() const;
    /// Its event is over.
    bool IsCompleted() const;
    /// A day's reward is opened with this seed plus the day's number.
    int BaseSeed() const;

    int AvailableRewards() const { return Streak() - ClaimedStreak(); }
    bool HasAvailableRewards() const { return AvailableRewards() > 0; }
    DateTime NextTimeFrameStartedAt() const { return StartOfDay(Streak()); }
    std::vector<UnclaimedReward> GetUnclaimedRewards() const;
    /// The reward of the next day to claim.
    Maybe<RewardsContainer> GetCurrentRewardContainer() const;
    /// Opens the last claimed day again, exactly as the claim did.
    RewardThings GetLastClaimedRewards() const;

    /// Missing a whole day restarts the calendar, but every day up to `continuousUntil` counts as seen.
    void Update(DateTime now, DateTime continuousUntil, const EventDescriptions& knownEvents);
    void ClaimRewards(LumoPlayer& lumoPlayer);
    void ClaimContinuousRewards(LumoPlayer& lumoPlayer);

private:
    int Length() const { return static_cast<int>(_description->Entries.size()); }
    DateTime StartOfDay(int daysAfterStart) const;
    /// Counted from 1 at `StartedAt`, without wrapping.
    int DayNumberAt(DateTime time) const;

    void UpdateInternal(DateTime now, DateTime continuousUntil);
    void SetAsideAvailableDays();
    void Reset(DateTime now, int streak, int claimed);
    void SetUnclaimedRewards(int offset, int count);
    void GrantDay(int dayNumber, LumoPlayer& lumoPlayer) const;

    std::shared_ptr<const WeeklyCalendarDescription> _description;
    LazyBundle _backedBundle;
};

} // namespace Qel::Lumo::Meta::Model
