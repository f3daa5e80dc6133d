#pragma once

#include "client/core/events/subscribe_aggregator.h"
#include "client/lobby/flow/lobby_screen_state.h"
#include "client/meta/player_facade.h"
#include "client/screens/reward_screen.h"
#include "meta_model/liveops/weekly_calendar.h"

namespace Qel::Lumo::Client {

class CalendarNotificationsHelper;
class CurrenciesViewService;
class GuiControllerCalendarScreen;
class IDateTimeProvider;
class ILockedContentManager;
class INotificationsScheduler;
class IRewardScreensQueue;
class VisitedCalendarsStorage;

/// What an entry asks of the weekly calendar state.
struct WeeklyCalendarOpenData {
    WeeklyCalendarOpenData(bool skipRewardsCheck, std::string calendarIdToOpen, LobbyStateId exitState)
        : SkipRewardsCheck(skipRewardsCheck), CalendarIdToOpen(std::move(calendarIdToOpen)), ExitState(exitState) {}

    /// Shows the screen even when nothing can be claimed.
    static WeeklyCalendarOpenData GuaranteeShowScreen(LobbyStateId exitState) { return {true, "", exitState}; }

    bool SkipRewardsCheck = false;
    /// Empty selects the calendar that wants attention.
    std::string CalendarIdToOpen;
    LobbyStateId ExitState = LobbyStateId::MainScreenState;
};

/// The weekly calendars. Entered from the lobby's start it is a gate: it claims the days that continuous calendars
/// kept, and shows the calendars only when one of them has a reward. Leaving it claims everything claimable.
class WeeklyCalendarState final : public BaseLobbyState, public IStateDataReceiver<WeeklyCalendarOpenData> {
public:
    using OpenData = WeeklyCalendarOpenData;

    WeeklyCalendarState(ApplicationContainer& app, DiContainer& lobby);

    void SetStateData(OpenData openData) override;

    /// Every day reached and not claimed yet, each opened as its claim will open it, in day order.
    static std::vector<RewardsCollection::UnpackedRewardsContainer>
    GetRewards(const Model::PlayerWeeklyCalendar& calendar);
    /// `day` counts from 1.
    static RewardsCollection::UnpackedRewardsContainer GetRewardForDay(const Model::PlayerWeeklyCalendar& calendar,
                                                                       int day);

private:
    void CustomEnter() override;
    void CustomExit() override;

    Routine ShowCalendarProcess();
    Routine TryShowPreviousRewards();
    void ShowCalendar();
    std::vector<Model::PlayerWeeklyCalendar> GetCalendars() const;
    /// The calendar to show.
    Maybe<Model::PlayerWeeklyCalendar> UpdateAllCalendars();
    void HandleCalendarClick(const std::string& calendarId);
    void ClaimRewards();
    void HandleBackClick();
    void HandleMoreRewardsClick();
    void StartClaim(bool isExiting);
    Routine ClaimCalendarRewardProcess(bool isExiting);
    void ScheduleUpdate();
    Routine UpdateCalendarOnTimerFinish();
    void CloseScreen();

    IPlayerManagerHighLevel& _playerManager;
    IGuiManager& _guiManager;
    const IDateTimeProvider& _dateTimeProvider;
    CurrenciesViewService& _currenciesViewService;
    IRewardScreensQueue& _rewardScreensQueue;
    ILockedContentManager& _lockedContentManager;
    INotificationsScheduler& _notificationsScheduler;
    VisitedCalendarsStorage& _visitedCalendarsStorage;
    CalendarNotificationsHelper& _calendarNotificationsHelper;
    SubscribeAggregator _subscriptions;

    std::shared_ptr<GuiControllerCalendarScreen> _calendarScreen;
    bool _skipRewardsCheck = false;
    Maybe<std::string> _calendarToOpen;
    Maybe<Task<SharedPlayer>> _updatePlayerTask;
    RoutineHandle _updateCalendarProcess;
    RoutineHandle _claimProcess;
    LobbyStateId _exitState = LobbyStateId::MainScreenState;
    std::string _lastOpenedCalendarId;
};

} // namespace Qel::Lumo::Client
