/*
 * Runs the lobby's weekly calendars as a chain of routines. Entry first claims the days that
 * calendars kept, then either leaves for the exit state or syncs a stale player and builds the
 * screen. From there the screen's events drive selection and claims, while a timer routine waits
 * for the next calendar change, syncs, and enters this same state again with the selection carried
 * over. `_claimProcess` and `_updateCalendarProcess` hold the running claim and timer; a claim
 * stops the timer first and starts it again if the player stays. SetStateData supplies what the
 * entry routine reads, so it has to come before entry.
 */
#include "client/lobby/flow/weekly_calendar_state.h"

#include "base/numbers.h"
#include "base/random.h"
#include "client/analytics/notifications.h"
#include "client/core/localization/localization_extensions.h"
#include "client/core/locked_content.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/main_screen_state.h"
#include "client/lobby/main/calendar_screen.h"
#include "client/lobby/shops/shop_opener_info.h"
#include "client/meta/date_time_provider.h"
#include "client/meta/player_queries.h"
#include "client/meta/subscription_calendar_extensions.h"
#include "client/meta/wallet_cache.h"
#include "client/scene/camera_manager.h"
#include "client/screens/currencies.h"
#include "client/screens/reward_screens_queue.h"
#include "meta_model/commands/reward_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {

namespace {

using namespace SubscriptionCalendarExtensions;

const Logger Log("Qel.Lumo.Client.WeeklyCalendar.WeeklyCalendarState");

/// A fresh state from the server, however the request ends.
constexpr bool ForceSync = true;

} // namespace

WeeklyCalendarState::WeeklyCalendarState(ApplicationContainer& app, DiContainer& lobby)
    : BaseLobbyState(app, lobby), _playerManager(lobby.Resolve<IPlayerManagerHighLevel>()),
      _guiManager(lobby.Resolve<IGuiManager>()), _dateTimeProvider(lobby.Resolve<IDateTimeProvider>()),
      _currenciesViewService(lobby.Resolve<CurrenciesViewService>()),
      _rewardScreensQueue(lobby.Resolve<IRewardScreensQueue>()),
      _lockedContentManager(lobby.Resolve<ILockedContentManager>()),
      _notificationsScheduler(lobby.Resolve<INotificationsScheduler>()),
      _visitedCalendarsStorage(lobby.Resolve<VisitedCalendarsStorage>()),
      _calendarNotificationsHelper(lobby.Resolve<CalendarNotificationsHelper>()) {}

// Overwrites all three inputs of an entry. An empty id becomes an unset `_calendarToOpen`, which
// leaves the choice to UpdateAllCalendars.
void WeeklyCalendarState::SetStateData(OpenData openData) {
    _skipRewardsCheck = openData.SkipRewardsCheck;
    _calendarToOpen = openData.CalendarIdToOpen.empty() ? Maybe<std::string>() : openData.CalendarIdToOpen;
    _exitState = openData.ExitState;
}

std::vector<RewardsCollection::UnpackedRewardsContainer>
WeeklyCalendarState::GetRewards(const Model::PlayerWeeklyCalendar& calendar) {
    std::vector<RewardsCollection::UnpackedRewardsContainer> days;
    const int streak = calendar.Streak();
    // Starts one past the last claimed day: with 2 days claimed and a streak of 5 this opens days
    // 3, 4 and 5. When both are equal the list stays empty.
    for (int day = calendar.ClaimedStreak() + 1; day <= streak; ++day) {
        days.push_back(GetRewardForDay(calendar, day));
    }
    return days;
}

RewardsCollection::UnpackedRewardsContainer
WeeklyCalendarState::GetRewardForDay(const Model::PlayerWeeklyCalendar& calendar, int day) {
    // Days count from 1 and entries from 0, so day 1 reads entry 0. Day 0 would turn into an index
    // far past the end.
    const Model::RewardsContainer& container =
        calendar.Description().Entries.at(static_cast<std::size_t>(day - 1)).Reward;
    // The seed depends only on the calendar and the day, so opening the same day again gives the
    // same reward. A base seed of 100 gives 103 for day 3. The sum may pass the integer's limit,
    // hence the wrapping add.
    Random random(WrappingAdd(calendar.BaseSeed(), day));
    return {container, container.Open(random)};
}

void WeeklyCalendarState::CustomEnter() {
    // With no calendars configured, or the feature locked, the state passes straight on and no
    // routine is started.
    if (PlayerManagerExtensions::Config(_playerManager).WeeklyCalendars.empty() ||
        _lockedContentManager.IsLocked(LockableContent::WeeklyCalendar)) {
        ChangeState(_exitState);
        return;
    }
    // At the lobby's entry no state has placed the camera yet; the calendars' screen lies over the view it leads to.
    if (_exitState == LobbyStateId::MainScreenState) {
        ShowMainScreenView(App().World(), ResolveLobby<IMetaCameraManager>());
    }
    Processes().Register(ShowCalendarProcess());
}

// The order matters: kept days are claimed before the check for claimable rewards, so the check
// sees the player after those claims. The sync comes before the screen, which is then built from
// the newer state.
Routine WeeklyCalendarState::ShowCalendarProcess() {
    co_yield TryShowPreviousRewards();
    // The timer's re-entry sets the skip flag, so a screen that was open does not vanish because
    // the new day brought nothing to claim.
    if (!_skipRewardsCheck && !HasAnyCalendarReward(_playerManager)) {
        ChangeState(_exitState);
        co_return;
    }
    const Maybe<DateTime> updateDate = GetCalendarsUpdateDate(_playerManager);
    // No date means nothing to wait for, and the screen opens on the state at hand. The same goes
    // until the date has actually passed.
    if (updateDate && _dateTimeProvider.Now() > *updateDate) {
        co_yield WaitWithRoutine(_playerManager.Get(ForceSync, false));
    }
    ShowCalendar();
}

Routine WeeklyCalendarState::TryShowPreviousRewards() {
    // Made before the first claim and given to every reward screen of this pass.
    const WalletCache wallet = WalletCache::Create(_playerManager);
    // Holding the shared player keeps the calendars under this loop alive across the waits, even
    // when a claim brings in a new state.
    const SharedPlayer player = _playerManager.SharedPlayerState();
    for (const Model::PlayerWeeklyCalendar& calendar : player->WeeklyCalendars) {
        const std::vector<Model::UnclaimedReward> unclaimed = calendar.GetUnclaimedRewards();
        if (unclaimed.empty()) {
            continue;
        }
        // The rewards are opened here, before the claim is sent. Each calendar gets a list of its
        // own and so a reward screen under its own name.
        std::vector<RewardsCollection::UnpackedRewardsContainer> days;
        for (const Model::UnclaimedReward& day : unclaimed) {
            days.push_back(GetRewardForDay(calendar, day.DayNumber));
        }
        RewardScreenViewOptions options = RewardScreenViewOptions::Default();
        options.headerLocalizationKey = "rewards_screen_previous_rewards_title";
        options.rewardOriginHeaderLocalizationKey = LocalizationExtensions::GetCalendarNameKey(calendar.Id());
        // Shown once granted: a refused claim shows nothing.
        const Task<SharedPlayer> claim =
            _playerManager.ExecuteCommand(Model::ClaimContinuousWeeklyCalendarRewardsCommand::Create(calendar.Id()));
        co_yield WaitWithRoutine(claim);
        if (claim.IsCompletedSuccessfully()) {
            _rewardScreensQueue.ShowRewards(RewardsCollection(std::move(days)), options, wallet);
        }
    }
    // Keeps ShowCalendarProcess from opening the calendars or leaving while reward screens are
    // still up.
    co_yield _rewardScreensQueue.WaitForScreensFinish();
}

// Handlers use `_calendarScreen` without a check. They may do so because they listen through
// `_subscriptions`, which CloseScreen drops before it lets go of the screen.
void WeeklyCalendarState::ShowCalendar() {
    _calendarScreen =
        GuiManagerCompanion::CreateScreen<GuiControllerCalendarScreen>(_guiManager, GuiMap::WeeklyCalendarScreen);
    _subscriptions.ListenEvent(_calendarScreen->OnBackClick, [this] { HandleBackClick(); });
    _subscriptions.ListenEvent(_calendarScreen->OnClaimClick, [this] { ClaimRewards(); });
    _subscriptions.ListenEvent(_calendarScreen->OnTabClick,
                               [this](const GameEventSimpleArg<std::string>& id) { HandleCalendarClick(id.Value); });
    _subscriptions.ListenEvent(_calendarScreen->OnMoreRewardsClick, [this] { HandleMoreRewardsClick(); });

    if (const Maybe<Model::PlayerWeeklyCalendar> shown = UpdateAllCalendars()) {
        _calendarScreen->SelectCalendar(shown->Id());
        // The timer falls back on this id when the screen names no current calendar.
        _lastOpenedCalendarId = shown->Id();
    }
    const Maybe<Model::ActiveSubscription> subscription =
        PlayerManagerExtensions::GetActiveSubscription(_playerManager);
    // True only for an active subscription whose bonuses include a continuous weekly calendar; the
    // first operand also guards the access to the bonuses.
    _calendarScreen->HasPrimePlus().Value.Set(subscription &&
                                              Model::HasContinuousWeeklyCalendar(subscription->Bonuses));
    ScheduleUpdate();

    _currenciesViewService.Show();
    _subscriptions.ListenEvent(
        _currenciesViewService.OnAddCurrenciesClicked, [this](const GameEventSimpleArg<Engine::Currency>& currency) {
            // In a lobby without the shop state the click does nothing.
            if (LobbyMachine().Has(LobbyStateId::CurrencyShopState)) {
                ChangeState(LobbyStateId::CurrencyShopState, ShopOpenerInfo::AddCurrencyButton(currency.Value));
            }
        });
}

std::vector<Model::PlayerWeeklyCalendar> WeeklyCalendarState::GetCalendars() const {
    std::vector<Model::PlayerWeeklyCalendar> calendars;
    for (const Model::PlayerWeeklyCalendar& calendar : AllCalendars(_playerManager)) {
        const Maybe<std::string>& event = calendar.Description().Event;
        // A calendar without an event needs only to be unfinished; one with an event also needs
        // that event to be running.
        if (!calendar.IsCompleted() && (!event || PlayerManagerExtensions::EventIsActive(_playerManager, *event))) {
            calendars.push_back(calendar);
        }
    }
    // The less important key is sorted first, and the stable second sort keeps its order within
    // each group. Take A (event, priority 2), B (no event, 1) and C (event, 1): the first sort
    // gives B, C, A and the second C, A, B.
    std::ranges::stable_sort(
        calendars, [](const auto& a, const auto& b) { return GetCalendarPriority(a) < GetCalendarPriority(b); });
    // Calendars of events come first.
    std::ranges::stable_sort(calendars, [](const auto& a, const auto& b) {
        return a.Description().Event.HasValue() && !b.Description().Event.HasValue();
    });
    return calendars;
}

// Hands each listed calendar to the screen, then picks one: the requested calendar, else the first
// that has a notification or a claimable reward, else the first of the list.
Maybe<Model::PlayerWeeklyCalendar> WeeklyCalendarState::UpdateAllCalendars() {
    const std::vector<Model::PlayerWeeklyCalendar> calendars = GetCalendars();
    for (const Model::PlayerWeeklyCalendar& calendar : calendars) {
        _calendarScreen->SetCalendar(calendar.Id(), calendar);
    }
    if (_calendarToOpen) {
        // The lookup does not go through the filtered list above, and an empty result is returned
        // as it is, with no other calendar in its place.
        return GetCalendar(_playerManager, *_calendarToOpen);
    }
    for (const Model::PlayerWeeklyCalendar& calendar : calendars) {
        if (_calendarNotificationsHelper.HasNotification(calendar) ||
            CanClaimCalendarReward(_playerManager, calendar)) {
            return calendar;
        }
    }
    return calendars.empty() ? Maybe<Model::PlayerWeeklyCalendar>() : calendars.front();
}

void WeeklyCalendarState::HandleCalendarClick(const std::string& calendarId) {
    // Remembered before the lookup, so the id is kept even when the player has no such calendar.
    _lastOpenedCalendarId = calendarId;
    const Maybe<Model::PlayerWeeklyCalendar> calendar = GetCalendar(_playerManager, calendarId);
    if (!calendar) {
        return;
    }
    // Marked before the refresh, so the calendars handed to the screen next are judged with this
    // visit counted. The calendar that the refresh picks is ignored, as the player has chosen
    // already.
    _visitedCalendarsStorage.MarkCalendarVisited(calendarId);
    UpdateAllCalendars();

    _calendarScreen->SetHasAvailableRewards(calendar->HasAvailableRewards());
    const DateTime next = calendar->NextTimeFrameStartedAt();
    _calendarScreen->SetRemainingTime(next - _playerManager.Now(), next.Day() == _dateTimeProvider.Now().Day());

    const bool unlocked = IsCalendarUnlocked(_playerManager, *calendar);
    // Counts over all calendars, the shown one included: one claimable calendar leaves the flag
    // below false, two set it.
    const auto claimable = std::ranges::count_if(AllCalendars(_playerManager), [this](const auto& each) {
        return CanClaimCalendarReward(_playerManager, each);
    });
    _calendarScreen->HasMoreThanOneReward().Value.Set(unlocked && claimable > 1);
    // Also true for a locked calendar, whose claim click ClaimRewards can turn into a visit to the
    // subscriptions shop.
    _calendarScreen->HasReward().Value.Set(!unlocked || calendar->HasAvailableRewards());
    _calendarScreen->IsCurrentCalendarLocked().Value.Set(!unlocked);
    _calendarScreen->CanBuyBetterCalendar().Value.Set(GetBetterCalendar(_playerManager).HasValue());
}

// The shown calendar only decides whether a claim may start; the claim itself then covers every
// claimable calendar. A click is dropped while a claim runs, when the calendar is gone, or when
// its event has ended.
void WeeklyCalendarState::ClaimRewards() {
    if (_claimProcess) {
        return;
    }
    const Maybe<Model::PlayerWeeklyCalendar> calendar =
        GetCalendar(_playerManager, _calendarScreen->CurrentCalendarId());
    if (!calendar) {
        return;
    }
    const Maybe<std::string>& event = calendar->Description().Event;
    if (event && !PlayerManagerExtensions::EventIsActive(_playerManager, *event)) {
        return;
    }
    // A calendar that names no subscription tier never leads to the shop.
    if (IsCalendarUnlocked(_playerManager, *calendar) || !calendar->Description().SubscriptionTier) {
        StartClaim(false);
    } else if (LobbyMachine().Has(LobbyStateId::SubscriptionsShopState)) {
        ChangeState(LobbyStateId::SubscriptionsShopState, ShopOpenerInfo::MainScreenWidget());
    }
}

// Leaving is a claim too, and the state changes only at the end of that routine. During a running
// claim the click is dropped.
void WeeklyCalendarState::HandleBackClick() {
    if (!_claimProcess) {
        StartClaim(true);
    }
}

void WeeklyCalendarState::HandleMoreRewardsClick() {
    if (const Maybe<Model::PlayerWeeklyCalendar> locked = GetNextLockedCalendar(_playerManager)) {
        _calendarScreen->SelectCalendar(locked->Id());
        return;
    }
    // With no locked calendar left to show, the click does what the claim button does.
    Log.Error("Invalid state occured, player requested more rewards, but can't find better calendar for player. "
              "Exiting!");
    ClaimRewards();
}

// Replaces the handle without looking at it, so callers check `_claimProcess` first.
void WeeklyCalendarState::StartClaim(bool isExiting) {
    _claimProcess = Processes().Register(ClaimCalendarRewardProcess(isExiting));
}

Routine WeeklyCalendarState::ClaimCalendarRewardProcess(bool isExiting) {
    // The timer would change the state in the middle of the claim. Clearing the handle as well
    // lets ScheduleUpdate start a new timer later.
    Processes().UnregisterIEnumerateProcessor(std::exchange(_updateCalendarProcess, nullptr));
    // The stopped timer may have sent its sync already; waiting for it lets the claim start from
    // the state it brings.
    if (_updatePlayerTask) {
        co_yield WaitWithRoutine(*_updatePlayerTask);
    }
    const WalletCache wallet = WalletCache::Create(_playerManager);
    // Starts as the shown calendar, so the selection stays put when nothing is claimable.
    std::string lastClaimed = _calendarScreen->CurrentCalendarId();
    const SharedPlayer player = _playerManager.SharedPlayerState();
    for (const Model::PlayerWeeklyCalendar& calendar : player->WeeklyCalendars) {
        if (!CanClaimCalendarReward(_playerManager, calendar)) {
            continue;
        }
        RewardScreenViewOptions options = RewardScreenViewOptions::Default();
        options.rewardOriginHeaderLocalizationKey = LocalizationExtensions::GetCalendarNameKey(calendar.Id());
        _visitedCalendarsStorage.MarkCalendarVisited(calendar.Id());
        // Shown once granted: a refused claim shows nothing.
        const Task<SharedPlayer> claim =
            _playerManager.ExecuteCommand(Model::ClaimWeeklyCalendarRewardsCommand::Create(calendar.Id()));
        co_yield WaitWithRoutine(claim);
        if (claim.IsCompletedSuccessfully()) {
            // `calendar` belongs to the player held since before the claims, and GetRewards counts
            // on its old claimed streak. After a claim the streaks would be equal and the list
            // empty.
            _rewardScreensQueue.ShowRewards(RewardsCollection(GetRewards(calendar)), options, wallet);
        }
        // Set for a refused claim too, so the last calendar tried is the one selected at the end.
        lastClaimed = calendar.Id();
    }
    // Placed after the loop so that one call covers all the claims.
    _notificationsScheduler.RescheduleNotifications();
    co_yield _rewardScreensQueue.WaitForScreensFinish();
    // Cleared only once the reward screens are finished; until then further claim and back clicks
    // are ignored.
    _claimProcess = nullptr;
    if (isExiting) {
        ChangeState(_exitState);
        co_return;
    }
    ScheduleUpdate();
    if (!lastClaimed.empty()) {
        _calendarScreen->SelectCalendar(lastClaimed);
    }
}

// The handle guards against a second timer.
void WeeklyCalendarState::ScheduleUpdate() {
    if (!_updateCalendarProcess) {
        _updateCalendarProcess = Processes().Register(UpdateCalendarOnTimerFinish());
    }
}

// No calendar that will move gives no update: then the screen stays as it is.
Routine WeeklyCalendarState::UpdateCalendarOnTimerFinish() {
    const Maybe<TimeSpan> untilUpdate = GetTimeSpanToUpdateCalendars(_playerManager);
    if (!untilUpdate) {
        co_return;
    }
    // The extra quarter second puts the wake-up past the change instead of right on it: 60 seconds
    // become 60.25.
    co_yield RoutineSystemWaitForSeconds(untilUpdate->TotalSeconds() + 0.25);
    co_yield PlayerManagerExtensions::WaitForTurn(_playerManager);
    // Kept in a member because a claim that stops this routine still has to wait for the request.
    _updatePlayerTask = _playerManager.Get(ForceSync, false);
    co_yield WaitWithRoutine(*_updatePlayerTask);
    // Entering the state anew would close this screen, so that waits, frame by frame, until no
    // reward screen is queued.
    while (_rewardScreensQueue.HasScreensInQueue()) {
        co_yield NextFrame;
    }
    std::string selected = _calendarScreen ? _calendarScreen->CurrentCalendarId() : std::string();
    if (selected.empty()) {
        selected = _lastOpenedCalendarId;
    }
    // Enters the same state again to rebuild the screen, with the reward check skipped and the
    // exit state passed on.
    ChangeState(LobbyStateId::WeeklyCalendarState, OpenData(true, selected, _exitState));
}

// Events are cut first, then the screen closes, then the routines end. The screen is null when the
// state was left before ShowCalendar, so it is checked.
void WeeklyCalendarState::CloseScreen() {
    _subscriptions.Unsubscribe();
    if (_calendarScreen) {
        std::exchange(_calendarScreen, nullptr)->Close();
    }
    _updateCalendarProcess = nullptr;
    _claimProcess = nullptr;
    Processes().UnInit();
    _currenciesViewService.Close();
}

void WeeklyCalendarState::CustomExit() {
    CloseScreen();
    _updatePlayerTask = {};
    // Puts the reward check back for an entry that brings no data of its own.
    _skipRewardsCheck = false;
}

} // namespace Qel::Lumo::Client
