/*
 * Runs the quests screen from entering to leaving. Entering builds the screen in a routine, after
 * a sync if some quest group has expired, and opens the first tab through the same handler as a
 * click. Each tab is filled from the shared player state, which is fetched anew for each use, so
 * what a command has changed shows on the next fill. Claims, rerolls and renewals run as
 * registered routines that wait for the server; a non-null claim handle means that such a claim is
 * under way. Rerolls and renewals end by entering the state again instead of patching the screen.
 */
#include "client/lobby/flow/quest_screen_state.h"

#include "base/text.h"
#include "client/core/locked_content.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/faction_view_service.h"
#include "client/lobby/main/cumulative_reward_widget.h"
#include "client/lobby/main/quests_screen.h"
#include "client/lobby/shops/shop_opener_info.h"
#include "client/meta/date_time_provider.h"
#include "client/meta/player_queries.h"
#include "client/meta/wallet_cache.h"
#include "client/screens/currencies.h"
#include "client/screens/quest_queries.h"
#include "client/screens/reward_screens_queue.h"
#include "meta_model/commands/reward_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {

namespace {

const Logger Log("Qel.Lumo.Client.SceneManagement.QuestScreenState");

// First argument of `Get` in both places where groups have passed their time: on entering, and
// when the renewal timer runs out.
constexpr bool ForceSync = true;

// The filter for the cards and for the choice of the starting tab, so an event tab that would show
// no cards counts as empty there too.
bool IsListed(Model::QuestState state) {
    return state == Model::QuestState::Active || state == Model::QuestState::CanCollect;
}

} // namespace

QuestScreenState::QuestScreenState(ApplicationContainer& app, DiContainer& lobby)
    : BaseLobbyStateWithData(app, lobby), _playerManager(lobby.Resolve<IPlayerManagerHighLevel>()),
      _factionViewService(lobby.Resolve<FactionViewService>()), _dateTimeProvider(lobby.Resolve<IDateTimeProvider>()),
      _guiManager(lobby.Resolve<IGuiManager>()), _rewardScreensQueue(lobby.Resolve<IRewardScreensQueue>()),
      _lockedContentManager(lobby.Resolve<ILockedContentManager>()),
      _currenciesViewService(lobby.Resolve<CurrenciesViewService>()) {}

// A routine, because entering may have to wait for the server before there is a screen. Until then
// `_screen` is null.
void QuestScreenState::CustomEnter() {
    Processes().Register(EnterProcess());
}

void QuestScreenState::CustomExit() {
    CloseRerollConfirmationPopUp();
    if (_screen) {
        // The member is emptied before `Close` runs, so `Screen()` already returns null during the
        // closing.
        std::exchange(_screen, nullptr)->Close();
    }
    Processes().UnInit();
    // The click handlers take a non-null handle for a running claim. One left over from this visit
    // would make them ignore every claim on the next.
    _claimQuestRewardProcess = nullptr;
    _claimCumulativeRewardProcess = nullptr;
    _updateScreenProcess = nullptr;
    _subscriptions.Unsubscribe();
    _currenciesViewService.Close();
    // Without this, a later entry that names no tab could open the one asked for this time.
    StateData = {};
}

Routine QuestScreenState::EnterProcess() {
    const DateTime now = _dateTimeProvider.Now();
    const SharedPlayer player = _playerManager.SharedPlayerState();
    // One expired group is enough to wait for a sync. It comes before the screen and the tabs are
    // made, so both are built from the renewed groups; with none expired the screen is created
    // without a wait.
    if (std::ranges::any_of(player->QuestsManager.Groups(), [now](const Model::PlayerQuestGroup& group) {
            return group.IsCurrentGenerationExpired(now);
        })) {
        co_yield WaitWithRoutine(_playerManager.Get(ForceSync, false));
    }
    _screen = GuiManagerCompanion::CreateScreen<GuiControllerQuestsScreen>(_guiManager, GuiMap::QuestsScreen);
    _subscriptions.ListenEvent(_screen->OnClickBack, [this] { ChangeState(LobbyStateId::MainScreenState); });
    _subscriptions.ListenEvent(_screen->OnTabClick,
                               [this](const GameEventSimpleArg<QuestTab>& tab) { OnTabClick(tab.Value); });

    // While the further quest types are locked, the list is the main tab alone, and event tabs are
    // left out with the daily and weekly ones.
    const std::vector<QuestTab> tabs = _lockedContentManager.IsUnlocked(LockableContent::AdditionalQuestTypes)
                                           ? GetTabs()
                                           : std::vector{QuestTab::Main()};
    _screen->AddTabs(tabs);
    // The tabs must have been added by now, since this selects one of them as well as filling it.
    OnTabClick(GetStartTab(tabs));

    _subscriptions.ListenEvent(_screen->CumulativeRewardWidget().OnClaimClicked,
                               [this] { HandleClaimCumulativeRewardClicked(); });
    _subscriptions.ListenEvent(_screen->OnClaimRewardClicked, [this](const GameEventSimpleArg<Model::PlayerQuest>& q) {
        HandleClaimRewardClicked(q.Value);
    });
    _subscriptions.ListenEvent(_screen->OnRerollClicked, [this](const GameEventSimpleArg<Model::PlayerQuest>& q) {
        HandleRerollClicked(q.Value);
    });
    _subscriptions.ListenEvent(_screen->OnGoToClicked,
                               [this](const GameEventSimpleArg<Model::PlayerQuest>& q) { HandleGoToClicked(q.Value); });

    _currenciesViewService.Show({.ShowAddButton = true, .ShowSettingsButton = false});
    _subscriptions.ListenEvent(
        _currenciesViewService.OnAddCurrenciesClicked, [this](const GameEventSimpleArg<Engine::Currency>& currency) {
            // In a lobby without a currency shop the add button is still shown, but a click on it
            // does nothing.
            if (LobbyMachine().Has(LobbyStateId::CurrencyShopState)) {
                ChangeState(LobbyStateId::CurrencyShopState, ShopOpenerInfo::AddCurrencyButton(currency.Value));
            }
        });
}

// An event has a tab while it runs and some group of quests belongs to it.
std::vector<QuestTab> QuestScreenState::GetTabs() const {
    const Model::LumoGameConfig& config = PlayerManagerExtensions::Config(_playerManager);
    const SharedPlayer player = _playerManager.SharedPlayerState();
    std::vector<QuestTab> tabs;
    // Event tabs go first, in the order of the config, which also makes them the first candidates
    // in `GetStartTab`. With events A and B running and having groups, the list is A, B, main,
    // daily, weekly.
    for (const Model::EventDescription& event : config.Events) {
        const bool hasGroups =
            std::ranges::any_of(player->QuestsManager.Groups(), [&event](const Model::PlayerQuestGroup& group) {
                // Compared as a `Maybe`, so a group that belongs to no event matches none of them.
                return group.Description().Event == Maybe<std::string>(event.Id);
            });
        if (hasGroups && PlayerManagerExtensions::EventIsActive(_playerManager, event.Id)) {
            tabs.push_back(QuestTab::EventTab(event.Id));
        }
    }
    tabs.push_back(QuestTab::Main());
    tabs.push_back(QuestTab::Daily());
    tabs.push_back(QuestTab::Weekly());
    return tabs;
}

// A tab that is not listed is not opened: the screen has no such tab to select. The main screen asks for the tab of its
// quest's group, which a player without the further quest types does not have.
QuestTab QuestScreenState::GetStartTab(const std::vector<QuestTab>& tabs) const {
    if (StateData && std::ranges::find(tabs, *StateData) != tabs.end()) {
        return *StateData;
    }
    const SharedPlayer player = _playerManager.SharedPlayerState();
    // With no usable request, the first tab that is not an event's, or whose event has a listed
    // quest, is taken. If event A has no listed quests and event B has one, A is passed over and B
    // opens, ahead of the main tab.
    for (const QuestTab& tab : tabs) {
        if (!QuestTab::IsEventTab(tab) ||
            !QuestsManagerExtensions::GetEventQuests(player->QuestsManager, IsListed, QuestTab::QuestTabToEventId(tab))
                 .empty()) {
            return tab;
        }
    }
    return QuestTab::Main();
}

std::vector<Model::PlayerQuest> QuestScreenState::GetQuestsTab(const QuestTab& tab, Model::QuestType questType) const {
    const SharedPlayer player = _playerManager.SharedPlayerState();
    // An event tab takes the event's quests whatever their type, so `questType` matters only for
    // the others. Those take any faction but no quest with an event, which keeps an event's quests
    // out of the daily and weekly tabs.
    std::vector<Model::PlayerQuest> quests =
        QuestTab::IsEventTab(tab)
            ? QuestsManagerExtensions::GetEventQuests(player->QuestsManager, IsListed, QuestTab::QuestTabToEventId(tab))
            : QuestsManagerExtensions::GetQuests(
                  player->QuestsManager, [questType](Model::QuestType type) { return type == questType; },
                  [](const Maybe<Model::Faction>&) { return true; }, IsListed,
                  [](const Maybe<std::string>& event) { return !event; });
    // The sort is stable: quests that the comparer ranks alike keep the order in which the model
    // listed them.
    std::ranges::stable_sort(quests, QuestsComparerBySubscription(_playerManager));
    return quests;
}

Maybe<Model::PlayerActivityReward> QuestScreenState::GetCurrentPlayerActivityReward(const QuestTab& tab) const {
    const Model::QuestType questType = QuestTabExtensions::GetQuestTypeFromTab(tab);
    const Maybe<std::string> event =
        QuestTab::IsEventTab(tab) ? Maybe<std::string>(QuestTab::QuestTabToEventId(tab)) : Maybe<std::string>();
    const SharedPlayer player = _playerManager.SharedPlayerState();
    for (const Model::PlayerQuestGroup& group : player->QuestsManager.Groups()) {
        // For a tab that is not an event's, `event` is empty and so matches only groups without an
        // event. The first group that fits in type, event and having a reward wins; with none, the
        // result is empty.
        if (group.QuestType() == questType && group.ActivityReward() && group.Description().Event == event) {
            return group.ActivityReward();
        }
    }
    return {};
}

// Serves three callers: a click on a tab, the opening of the first tab, and the refresh after a
// quest has been claimed.
void QuestScreenState::OnTabClick(const QuestTab& tab) {
    InitializeTab(tab);
    _screen->SelectTab(tab);
    if (QuestTab::IsEventTab(tab)) {
        _screen->SetEvent(
            Model::GetEvent(PlayerManagerExtensions::Config(_playerManager).Events, QuestTab::QuestTabToEventId(tab)));
    }
}

void QuestScreenState::InitializeTab(const QuestTab& tab) {
    // The timer of the tab shown before is stopped first. Otherwise each tab visited would leave
    // its own timer behind, and each would enter the state again when it ran out.
    Processes().UnregisterIEnumerateProcessor(std::exchange(_updateScreenProcess, nullptr));
    const Model::QuestType questType = QuestTabExtensions::GetQuestTypeFromTab(tab);
    const std::vector<Model::PlayerQuest> quests = GetQuestsTab(tab, questType);
    _screen->HasQuests().Value.Set(!quests.empty());

    const DateTime now = _dateTimeProvider.Now();
    Maybe<TimeSpan> untilRenewal;
    for (const Model::PlayerQuestGroup& group : _playerManager.SharedPlayerState()->QuestsManager.Groups()) {
        if (group.QuestType() != questType) {
            continue;
        }
        if (const Maybe<DateTime> next = group.GetNextGenerationTime(now)) {
            const TimeSpan left = *next - now;
            // Keeps the shortest wait among the groups of this type: with renewals in 3 hours and
            // in 40 minutes, the screen's timer and the routine below both get 40 minutes. If no
            // group has a next generation, neither is set.
            untilRenewal = untilRenewal ? std::min(*untilRenewal, left) : left;
        }
    }
    if (untilRenewal) {
        _screen->TimerForQuestsUpdate().Value.Set(*untilRenewal);
        _updateScreenProcess = Processes().Register(UpdateScreenWhenGroupUpdatedProcess(*untilRenewal));
    }
    _screen->ContentPart().FillQuests(quests, false, false);
    _screen->CumulativeRewardWidget().Init(GetCurrentPlayerActivityReward(tab), questType);
}

Routine QuestScreenState::UpdateScreenWhenGroupUpdatedProcess(TimeSpan timeLeft) {
    co_yield RoutineSystemWaitForSeconds(timeLeft.TotalSeconds());
    co_yield PlayerManagerExtensions::WaitForTurn(_playerManager);
    co_yield WaitWithRoutine(_playerManager.Get(ForceSync, false));
    // Entering again, rather than refilling the tab, also rebuilds the list of tabs, since an
    // event may have ended meanwhile. The open tab is passed on so that the player stays on it if
    // it is still listed.
    ChangeState(LobbyStateId::QuestScreenState, _screen ? _screen->CurrentTab() : Maybe<QuestTab>());
}

Model::QuestType QuestScreenState::CurrentQuestType() const {
    return QuestTabExtensions::GetQuestTypeFromTab(_screen->CurrentTab().GetOrElse(QuestTab::Main()));
}

void QuestScreenState::HandleClaimRewardClicked(const Model::PlayerQuest& quest) {
    if (!_claimQuestRewardProcess) {
        // The routine gets the id by value, because it goes on after this call has returned and
        // must not hold on to the event's argument.
        _claimQuestRewardProcess = Processes().Register(ClaimQuestRewardProcess(quest.Description().Id));
    }
}

// The reward screens are queued only once the server has granted the quest: a refused claim pays nothing.
Routine QuestScreenState::ClaimQuestRewardProcess(std::string questId) {
    const Model::PlayerQuest quest = _playerManager.SharedPlayerState()->QuestsManager.GetQuest(questId);
    if (!PlayerManagerExtensions::CanClaimQuestBySubscription(_playerManager, quest)) {
        // Cleared on this early way out too. In a lobby without a subscription shop the player
        // stays on the screen, and a handle left set would block every later claim.
        _claimQuestRewardProcess = nullptr;
        if (LobbyMachine().Has(LobbyStateId::SubscriptionsShopState)) {
            ChangeState(LobbyStateId::SubscriptionsShopState, ShopOpenerInfo::Quests());
        }
        co_return;
    }
    // Taken before the command, as the reward screens need the balances from before the reward was
    // added.
    const WalletCache initialWallet = WalletCache::Create(_playerManager);
    Model::ClaimQuestRewardCommand command;
    command.QuestId = questId;
    const Task<SharedPlayer> claim = _playerManager.ExecuteCommand(std::move(command));
    co_yield WaitWithRoutine(claim);
    if (claim.IsCompletedSuccessfully()) {
        _rewardScreensQueue.ShowRewards(quest.Description().Rewards, initialWallet);
    }
    // The card goes whatever the outcome of the claim. `OnTabClick` below fills the tab from the
    // player's state again, so a quest that is still collectable there gets its card back.
    _screen->ContentPart().RemoveQuest(quest);
    co_yield _rewardScreensQueue.WaitForScreensFinish();
    // Read only after the waits, as the player may have switched tabs during them; the widget and
    // the refill should follow the tab that is open now.
    const QuestTab tab = _screen->CurrentTab().GetOrElse(QuestTab::Main());
    co_yield _screen->CumulativeRewardWidget().AnimateNewStateProcess(GetCurrentPlayerActivityReward(tab),
                                                                      CurrentQuestType());
    OnTabClick(tab);
    // Cleared last, so no other quest can be claimed until the rewards have been shown and the tab
    // filled again.
    _claimQuestRewardProcess = nullptr;
}

void QuestScreenState::HandleClaimCumulativeRewardClicked() {
    if (!_claimCumulativeRewardProcess) {
        _claimCumulativeRewardProcess = Processes().Register(ClaimCumulativeRewardProcess());
    }
}

// What the step will give is worked out before the claim, but shown only once the server has granted it.
Routine QuestScreenState::ClaimCumulativeRewardProcess() {
    const QuestTab tab = _screen->CurrentTab().GetOrElse(QuestTab::Main());
    const Maybe<Model::PlayerActivityReward> activityReward = GetCurrentPlayerActivityReward(tab);
    // The tab may have no group with an activity reward, or the group may be gone since the click.
    // The handle is cleared here as well, or the next click would be ignored.
    if (!activityReward) {
        Log.Error("Can't find {0} for quests with type {1}", "PlayerActivityReward", EnumName(CurrentQuestType()));
        _claimCumulativeRewardProcess = nullptr;
        co_return;
    }
    // Read once and used for the prediction, the command and the reward screen, so all three speak
    // of the same step even though the claim changes the player's state.
    const Model::ActivityRewardState state = activityReward->GetCurrentState();
    const Model::RewardThings things = state.GetPredictedRewardThings();
    const WalletCache initialWallet = WalletCache::Create(_playerManager);
    const Task<SharedPlayer> claim =
        _playerManager.ExecuteCommand(Model::ClaimQuestActivityRewardCommand::Create(state, false));
    co_yield WaitWithRoutine(claim);
    // Done after a refused claim too, and before the reward screens, so the widget behind them
    // already shows the state the server left.
    _screen->CumulativeRewardWidget().Init(GetCurrentPlayerActivityReward(tab), CurrentQuestType());
    if (claim.IsCompletedSuccessfully()) {
        _rewardScreensQueue.ShowRewards(state.Reward, things, initialWallet);
    }
    co_yield _rewardScreensQueue.WaitForScreensFinish();
    _claimCumulativeRewardProcess = nullptr;
}

void QuestScreenState::HandleRerollClicked(const Model::PlayerQuest& quest) {
    // Closes a pop-up left from an earlier request and drops its listeners, so at most one is open
    // and `_rerollSubscriptions` serves only that one.
    CloseRerollConfirmationPopUp();
    // Kept in a member because the answer comes later, when `quest` may no longer exist;
    // `RerollProcess` reads it from here.
    _questForReroll = quest;
    _rerollConfirmationPopUp = _guiManager.CreateDialog<GuiControllerQuestRerollConfirmationPopUp>(
        GuiMap::QuestRerollConfirmationPopUp, ShowDialogOptions::DefaultDialogOption, ResourcesContextsMap::CommonUi);
    const Maybe<Model::PlayerQuestGroup> group =
        QuestsManagerExtensions::GetQuestGroup(_playerManager.SharedPlayerState()->QuestsManager, quest);
    // A quest without a group, or a group without a usage record, shows 0 rerolls left. Without a
    // group the text key falls back to the `Unique` type, giving
    // "rerolls_left_description_unique".
    const Maybe<Model::ReRollsUsage> usage = group ? group->ReRollsUsage() : Maybe<Model::ReRollsUsage>();
    const Model::QuestType questType = group ? group->QuestType() : Model::QuestType::Unique;
    _rerollConfirmationPopUp->SetRerollsLeftDescriptionKey("rerolls_left_description_" +
                                                           Text::ToLower(EnumName(questType)));
    _rerollConfirmationPopUp->SetRerollsLeftAmount(usage ? usage->Remains() : 0);
    _rerollSubscriptions.ListenEvent(_rerollConfirmationPopUp->OnCancelButtonClicked,
                                     [this] { CloseRerollConfirmationPopUp(); });
    _rerollSubscriptions.ListenEvent(_rerollConfirmationPopUp->OnRerollButtonClicked, [this] {
        // Closing first takes the button away, so one confirmation sends one command.
        CloseRerollConfirmationPopUp();
        Processes().Register(RerollProcess());
    });
}

void QuestScreenState::CloseRerollConfirmationPopUp() {
    // The pop-up has its own aggregator, so its listeners can go while those of the screen stay.
    // With no pop-up open the call changes nothing, which lets `CustomExit` and
    // `HandleRerollClicked` make it without asking.
    _rerollSubscriptions.Unsubscribe();
    if (_rerollConfirmationPopUp) {
        std::exchange(_rerollConfirmationPopUp, nullptr)->Close();
    }
}

Routine QuestScreenState::RerollProcess() {
    if (!_questForReroll) {
        co_return;
    }
    Model::ReRollQuestCommand command;
    command.QuestId = _questForReroll->Id();
    co_yield WaitWithRoutine(_playerManager.ExecuteCommand(std::move(command)));
    // Entered again whatever the outcome, and with no tab named, so `GetStartTab` chooses the tab
    // afresh.
    ChangeState(LobbyStateId::QuestScreenState, Maybe<QuestTab>());
}

void QuestScreenState::HandleGoToClicked(const Model::PlayerQuest& quest) {
    const QuestRedirectInfo redirect = PlayerQuestExtensions::GetStateForRedirect(quest);
    // A quest may lead nowhere, or to a state this lobby does not have; the click then leaves both
    // the screen and the chosen faction as they are.
    if (!redirect.StateForRedirect || !LobbyMachine().Has(*redirect.StateForRedirect)) {
        return;
    }
    // Set before the change of state, so that the state being entered already finds the quest's
    // faction.
    _factionViewService.Set(redirect.SelectedFaction);
    ChangeState(*redirect.StateForRedirect);
}

} // namespace Qel::Lumo::Client
