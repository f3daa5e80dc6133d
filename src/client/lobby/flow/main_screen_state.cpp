/*
 * Runs the lobby's home screen: entering aims the camera, fills and wires the widgets, and starts
 * routines that hide the wallet during rewards, play the pop-ups in turn and reload the player
 * when a calendar day ends. Clicks arrive as events, and many of them end in a change of state.
 * The widgets are filled from the player manager's player and the faction service's current
 * faction. Listeners are kept in four aggregators by lifetime: the screen, the team selection, the
 * locked-faction pop-up and the offers pop-up. Leaving stops the routines, drops the listeners and
 * lets go of the screen, so the next entry wires everything again.
 */
#include "client/lobby/flow/main_screen_state.h"

#include "client/core/events/meta_tutorial_events.h"
#include "client/core/locked_content.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/faction_view_service.h"
#include "client/lobby/flow/forgotten_quest_rewards.h"
#include "client/lobby/flow/hangar_model.h"
#include "client/lobby/flow/weekly_calendar_state.h"
#include "client/lobby/hangar/hangar_screen.h"
#include "client/lobby/hangar/hangar_view_controller.h"
#include "client/lobby/main/drop_team_widget.h"
#include "client/lobby/main/lobby_menu.h"
#include "client/lobby/main/main_screen.h"
#include "client/lobby/main/progression_short_widget.h"
#include "client/lobby/main/quests_widget.h"
#include "client/lobby/main/weekly_calendar_widget.h"
#include "client/lobby/shops/offers_view_service.h"
#include "client/lobby/shops/offers_widget.h"
#include "client/lobby/shops/shop_opener_info.h"
#include "client/lobby/shops/subscription_expired.h"
#include "client/meta/player_providers.h"
#include "client/meta/player_queries.h"
#include "client/meta/subscription_calendar_extensions.h"
#include "client/scene/camera_manager.h"
#include "client/screens/currencies.h"
#include "client/screens/quest_content_part.h"
#include "client/screens/quest_queries.h"
#include "client/screens/quest_tab.h"
#include "client/screens/reward_screens_queue.h"
#include "meta_model/economy/lumo_player.h"

namespace Qel::Lumo::Client {

MainScreenState::MainScreenState(ApplicationContainer& app, DiContainer& lobby)
    : BaseLobbyState(app, lobby), _playerManager(lobby.Resolve<IPlayerManagerHighLevel>()),
      _viewLobbyMenuStates(lobby.Resolve<ILobbyMenuStates>()), _lobbyPlayerPanel(lobby.Resolve<ILobbyPlayerPanel>()),
      _factionService(lobby.Resolve<FactionViewService>()) {}

void ShowMainScreenView(SceneWorld& world, IMetaCameraManager& cameras) {
    // The search takes in inactive objects, so the camera is found even while its holder is
    // switched off. A scene without the references leaves the camera as it is.
    if (auto* references = world.FindFirst<MainScreenSceneReferences>(Inactive::Include)) {
        cameras.Camera().ActivateVirtualCamCamera(*references->virtualCamera, true);
    }
}

void MainScreenState::CustomEnter() {
    ShowMainScreenView(App().World(), ResolveLobby<IMetaCameraManager>());
    // This comes before the wallet code below, because UpdateCurrencies and the button listeners
    // use _mainScreen without a null check, and CustomExit leaves it null.
    CreateMainScreen();
    _lobbyPlayerPanel.Show();

    _viewLobbyMenuStates.Show();
    _viewLobbyMenuStates.Select(LobbyMenuTab::MainScreen);
    _subscriptions.ListenEvent(
        _viewLobbyMenuStates.OnChangeStateRequest(),
        [this](const GameEventSimpleArg<std::string>& id) { HandleReceiveChangeStateRequest(id.Value); });
    UpdateAvailability();

    // The event covers later changes of the player only; the direct call after it fills the
    // balances for this entry.
    _subscriptions.ListenEvent(_playerManager.OnPlayerStateChanged(), [this] { UpdateCurrencies(); });
    UpdateCurrencies();
    GuiControllerCurrencies& currencies = _mainScreen->CurrenciesWidget();
    _subscriptions.ListenEvent(
        currencies.OnAddButtonClicked, [this](const GameEventSimpleArg<Engine::Currency>& currency) {
            // The machine is asked at the press, and the currency whose add button was pressed
            // goes along to the shop as its opening data.
            if (LobbyMachine().Has(LobbyStateId::CurrencyShopState)) {
                ChangeState(LobbyStateId::CurrencyShopState, ShopOpenerInfo::AddCurrencyButton(currency.Value));
            }
        });
    _subscriptions.ListenEvent(currencies.OnSettingsButtonClicked,
                               [this] { ChangeStateIfRegistered(LobbyStateId::ScreenSettingsState); });

    ResolveLobby<OffersWidgetService>().Show();
    // This routine loops without an end of its own and no handle is kept for it; it stops with the
    // other processes in CustomExit.
    Processes().Register(WalletStepsAsideForRewards());
    // The handle doubles as a running mark: while it is set, no second run of the pop-ups starts.
    // The routine clears it at its end, and CustomExit clears it when the run is cut short.
    if (!_popUpsShowProcess) {
        _popUpsShowProcess = Processes().Register(PopUpsShowProcess());
    }
}

void MainScreenState::CreateMainScreen() {
    // The screen comes from the cache and is only borrowed here: it is switched on now and
    // switched off in CustomExit, never closed by this state.
    _mainScreen = &ResolveLobby<GuiScreensCache>().Get<GuiControllerMainScreen>(GuiMap::MainScreen);
    _mainScreen->SetActive(true);
    _lobbyPlayerPanel.Show();

    FillDropTeamWidget();
    _subscriptions.ListenEvent(_mainScreen->DropTeamWidget().OnChangeRequest, [this] { OpenDropTeamSelection(); });
    _subscriptions.ListenEvent(_mainScreen->OnMultiplayerClick,
                               [this] { ChangeStateIfRegistered(LobbyStateId::HangarState); });

    GuiControllerProgressionShortWidget& progression = _mainScreen->ProgressionShortWidget();
    progression.Show(_playerManager.PlayerState());
    // Two things must hold: the factions are unlocked for the player, and the machine has the
    // progression state that a click leads to.
    progression.SetIsActive(ResolveLobby<ILockedContentManager>().IsUnlocked(LockableContent::Factions) &&
                            LobbyMachine().Has(LobbyStateId::AccountProgressionState));
    _subscriptions.ListenEvent(progression.OnClick,
                               [this] { ChangeStateIfRegistered(LobbyStateId::AccountProgressionState); });

    FillQuestsWidget();
    GuiControllerQuestsWidget& quests = _mainScreen->QuestsWidget();
    _subscriptions.ListenEvent(quests.OnQuestsClick,
                               [this] { ChangeStateIfRegistered(LobbyStateId::QuestScreenState); });
    _subscriptions.ListenEvent(quests.OnMainQuestClick, [this] { HandleMainQuestClick(); });

    GuiControllerWeeklyCalendarWidget& calendar = _mainScreen->WeeklyCalendarWidget();
    // The click handler below changes state without asking the machine, so the check made here is
    // what keeps the player from a calendar state that is not registered.
    calendar.SetVisible(IsCalendarAvailable() && LobbyMachine().Has(LobbyStateId::WeeklyCalendarState));
    _subscriptions.ListenEvent(calendar.OnWeeklyCalendarClick, [this] {
        ChangeState(LobbyStateId::WeeklyCalendarState,
                    WeeklyCalendarOpenData::GuaranteeShowScreen(LobbyStateId::MainScreenState));
    });
    StartCalendarUpdate();
}

bool MainScreenState::IsCalendarAvailable() {
    // A calendar must be configured and the feature unlocked for the player; either one missing
    // hides the widget and also keeps the update routine from starting.
    return !PlayerManagerExtensions::Config(_playerManager).WeeklyCalendars.empty() &&
           ResolveLobby<ILockedContentManager>().IsUnlocked(LockableContent::WeeklyCalendar);
}

void MainScreenState::StartCalendarUpdate() {
    // The old routine is taken out before a new one may start, so two never reload the player side
    // by side. If the calendar is not available, the handle simply stays null.
    Processes().UnregisterIEnumerateProcessor(std::exchange(_calendarUpdateProcess, nullptr));
    if (IsCalendarAvailable()) {
        _calendarUpdateProcess = Processes().Register(CalendarUpdateProcess());
    }
}

// Reloads the player each time a calendar's day ends, so that the widget and the pop-ups see the new day. It ends when
// no calendar will move any more. A refused reload has been reported by the facade; the next wait follows all the same.
Routine MainScreenState::CalendarUpdateProcess() {
    // Each pass asks again, by then with the reloaded player. With 90 seconds left, the routine
    // waits 90.25 seconds, then for its turn, reloads and asks anew; an empty answer ends the
    // loop.
    while (const Maybe<TimeSpan> untilUpdate =
               SubscriptionCalendarExtensions::GetTimeSpanToUpdateCalendars(_playerManager)) {
        // A moment past the turn of the day, so that the server has turned it too.
        co_yield RoutineSystemWaitForSeconds(untilUpdate->TotalSeconds() + 0.25);
        // A command on its way (the player's, say) goes first: the facade runs one request at a time.
        co_yield PlayerManagerExtensions::WaitForTurn(_playerManager);
        co_yield WaitWithRoutine(_playerManager.Get(true));
    }
    _calendarUpdateProcess = nullptr;
}

// The main quest: of the quests under way or to collect, the first by priority; those for subscribers only with the
// subscription's quests.
void MainScreenState::FillQuestsWidget() {
    const SharedPlayer player = _playerManager.SharedPlayerState();
    const bool hasAdditionalQuests = PlayerManagerExtensions::HasAdditionalQuests(_playerManager);
    // Only the state filter narrows the list; the filters for type, faction and the optional
    // string accept everything.
    std::vector<Model::PlayerQuest> quests = QuestsManagerExtensions::GetQuests(
        player->QuestsManager, [](Model::QuestType) { return true; }, [](const Maybe<Model::Faction>&) { return true; },
        [](Model::QuestState state) {
            return state == Model::QuestState::Active || state == Model::QuestState::CanCollect;
        },
        [](const Maybe<std::string>&) { return true; });
    // Quests for subscribers go before the sort, so they cannot take the first place. If such a
    // quest leads an ordinary one and the player has no additional quests, the ordinary one
    // becomes the main quest.
    std::erase_if(quests, [hasAdditionalQuests](const Model::PlayerQuest& quest) {
        return quest.Description().SubscriptionRequired && !hasAdditionalQuests;
    });
    // The sort is stable: quests of equal priority keep the order in which they were returned, so
    // the same list gives the same main quest at every fill.
    std::ranges::stable_sort(quests, QuestsComparerByPriority(ResolveLobby<LastBattleInfoProvider>()));
    // The choice is kept because HandleMainQuestClick acts on it later, so a click concerns the
    // quest that is on show. With no quest left it is empty, the widget gets an empty list and the
    // click does nothing.
    _mainQuest = quests.empty() ? Maybe<Model::PlayerQuest>() : quests.front();
    _mainScreen->QuestsWidget().QuestContentPart().FillQuests(
        _mainQuest ? std::vector{*_mainQuest} : std::vector<Model::PlayerQuest>(), false, false);
}

void MainScreenState::HandleMainQuestClick() {
    if (!_mainQuest) {
        return;
    }
    // A finished quest leads to its reward, never to the place where it is played: this branch
    // returns even when the quest screen is not registered.
    if (_mainQuest->State() == Model::QuestState::CanCollect) {
        if (LobbyMachine().Has(LobbyStateId::QuestScreenState)) {
            // The group's quest type picks the tab to open. A quest without a group still opens
            // the screen, with no tab named.
            const Maybe<Model::PlayerQuestGroup> group =
                QuestsManagerExtensions::GetQuestGroup(_playerManager.PlayerState().QuestsManager, *_mainQuest);
            ChangeState(LobbyStateId::QuestScreenState,
                        group ? Maybe<QuestTab>(QuestTabExtensions::ToQuestTab(group->QuestType()))
                              : Maybe<QuestTab>());
        }
        return;
    }
    const QuestRedirectInfo redirect = PlayerQuestExtensions::GetStateForRedirect(*_mainQuest);
    if (redirect.StateForRedirect && LobbyMachine().Has(*redirect.StateForRedirect)) {
        // The faction is set before the change of state, so the screen being entered can already
        // read the one that the quest calls for.
        _factionService.Set(redirect.SelectedFaction);
        ChangeState(*redirect.StateForRedirect);
    }
}

// Called on entry and after each accepted change of faction. The widget and the robots are filled
// from the same player and faction, so they cannot show different teams.
void MainScreenState::FillDropTeamWidget() {
    const SharedPlayer player = _playerManager.SharedPlayerState();
    const Model::Faction faction = _factionService.CurrentFaction().Value();
    _mainScreen->DropTeamWidget().InitializeCurrentDropTeam(
        player->Characters, player->DropTeams.GetDropTeam(faction),
        PlayerManagerExtensions::HasActiveSubscription(_playerManager));
    // The main screen's camera frames the hangar's pads: they show the drop team that the widget names, also when the
    // lobby opens here before any hangar screen has put the robots on them.
    ResolveLobby<ISceneReferencesManager>().Rebuild();
    ResolveLobby<IHangarViewService>().CreateDropTeam(*player, faction);
}

void MainScreenState::UpdateCurrencies() {
    CurrencyWidgetShowOptions options;
    // Both buttons follow the machine: an add or settings button appears only when the state
    // behind it is registered. This is worked out again at each change of the player.
    options.ShowAddButton = LobbyMachine().Has(LobbyStateId::CurrencyShopState);
    options.ShowSettingsButton = LobbyMachine().Has(LobbyStateId::ScreenSettingsState);
    ResolveLobby<CurrenciesViewService>().UpdateWidget(_mainScreen->CurrenciesWidget(), options);
}

/// A way out whose state is not in this build of the lobby stays disabled rather than leading nowhere.
void MainScreenState::UpdateAvailability() {
    const LobbyFsm& machine = LobbyMachine();
    _mainScreen->MultiplayerButton().SetDisable(!machine.Has(LobbyStateId::HangarState));
    // The three tabs set here are the ones that HandleReceiveChangeStateRequest turns into a
    // change of state; a tab added to one place needs its counterpart in the other.
    _viewLobbyMenuStates.SetTabAvailable(LobbyMenuTab::Hangar, machine.Has(LobbyStateId::HangarState));
    _viewLobbyMenuStates.SetTabAvailable(LobbyMenuTab::Armory, machine.Has(LobbyStateId::ArmoryHubScreenState));
    _viewLobbyMenuStates.SetTabAvailable(LobbyMenuTab::ShopsHub, machine.Has(LobbyStateId::ShopHubScreenState));
}

void MainScreenState::ChangeStateIfRegistered(LobbyStateId id) {
    // ChangeState is not reached for an unregistered state: the request is dropped silently and
    // the main screen stays.
    if (LobbyMachine().Has(id)) {
        ChangeState(id);
    }
}

void MainScreenState::HandleReceiveChangeStateRequest(const std::string& id) {
    if (id == LobbyMenuTab::HangarId) {
        ChangeStateIfRegistered(LobbyStateId::HangarState);
    } else if (id == LobbyMenuTab::ArmoryId) {
        ChangeStateIfRegistered(LobbyStateId::ArmoryHubScreenState);
    } else if (id == LobbyMenuTab::ShopsHubId) {
        ChangeStateIfRegistered(LobbyStateId::ShopHubScreenState);
    } else if (id != LobbyMenuTab::StoreId) {
        // A request for the store is accepted and changes nothing. An id outside the four known
        // ones throws, so a menu tab without a branch here shows itself at its first press.
        throw ArgumentOutOfRangeException(
            Format("{0}.{1} not implemented: {2}", StateName(), "HandleReceiveChangeStateRequest", id));
    }
}

void MainScreenState::OpenDropTeamSelection() {
    // An open selection goes first, along with its listeners, so pressing the widget twice
    // replaces the dialog instead of stacking a second one.
    CloseDropTeamSelection();
    _dropteamSelectionDialog = App().GuiManager().CreateDialog<GuiControllerDropTeamSelectionDialog>(
        GuiMap::DropTeamSelectionDialog, ShowDialogOptions::DialogWithoutFade, ResourcesContextsMap::Lobby);
    const SharedPlayer player = _playerManager.SharedPlayerState();
    _dropteamSelectionDialog->CreateDropTeams(player->Characters, player->DropTeams,
                                              _factionService.CurrentFaction().Value(),
                                              PlayerManagerExtensions::HasActiveSubscription(_playerManager));
    // These listeners have an aggregator of their own, so closing the dialog removes them and
    // leaves those of the main screen in place.
    _dropTeamSelectionSubscriptions.ListenEvent(
        _dropteamSelectionDialog->OnChangeDropTeam,
        [this](const GameEventSimpleArg<Model::Faction>& faction) { HandleChangeDropTeam(faction.Value); });
    _dropTeamSelectionSubscriptions.ListenEvent(_dropteamSelectionDialog->OnCloseClick,
                                                [this] { CloseDropTeamSelection(); });
}

// Only an unlocked faction becomes the current one: the server refuses a locked one. A locked faction's team is
// answered as the hangar answers its tab, with the level at which the next faction opens, over the selection, which
// stays open for another choice.
void MainScreenState::HandleChangeDropTeam(Model::Faction faction) {
    if (PlayerManagerFactionExtensions::IsFactionLocked(_playerManager, faction)) {
        OpenLockedFactionInfo(faction);
        return;
    }
    // The faction is set first because FillDropTeamWidget reads the current one from the service;
    // in the other order the widget and the robots would be filled with the previous team.
    _factionService.Set(faction);
    FillDropTeamWidget();
    CloseDropTeamSelection();
}

void MainScreenState::CloseDropTeamSelection() {
    // The locked-faction pop-up lies over the selection, so it goes with it. Each part is checked
    // for null, as this also runs when nothing is open: before every opening and on leaving the
    // screen.
    CloseLockedFactionInfo();
    if (_mainScreen) {
        _mainScreen->DropTeamWidget().FinishSelection();
    }
    _dropTeamSelectionSubscriptions.Unsubscribe();
    if (_dropteamSelectionDialog) {
        // The member is emptied before Close runs, so a call that comes back here during the
        // closing finds nothing left to close.
        std::exchange(_dropteamSelectionDialog, nullptr)->Close();
    }
}

void MainScreenState::OpenLockedFactionInfo(Model::Faction faction) {
    // Picking another locked faction while the pop-up is open fills the same one again, and its
    // close listener is added only once.
    if (!_lockedFactionInfoPopUp) {
        _lockedFactionInfoPopUp = GuiManagerCompanion::CreateDialog<GuiControllerLockedFactionInfoPopUp>(
            App().GuiManager(), GuiMap::LockedFactionInfoPopUp);
        _lockedFactionInfoSubscriptions.ListenEvent(_lockedFactionInfoPopUp->OnCloseClicked,
                                                    [this] { CloseLockedFactionInfo(); });
    }
    // The level is that of the next faction to unlock, whichever was picked: if the next opens at
    // level 10, a faction further on shows 10 as well.
    _lockedFactionInfoPopUp->Init(faction, PlayerManagerFactionExtensions::GetNextFactionUnlockLevel(_playerManager));
}

void MainScreenState::CloseLockedFactionInfo() {
    _lockedFactionInfoSubscriptions.Unsubscribe();
    if (_lockedFactionInfoPopUp) {
        std::exchange(_lockedFactionInfoPopUp, nullptr)->Close();
    }
}

// Reward screens count their own balances up from before the rewards, in this wallet's corner, while this one
// already holds what comes after them: it fades out while they show, and back in after the last.
Routine MainScreenState::WalletStepsAsideForRewards() {
    const IRewardScreensQueue& queue = ResolveLobby<IRewardScreensQueue>();
    for (;;) {
        // The flag holds what the wallet shows now, the queue what it should show, and only a
        // difference starts an animation. With a first reward queued, true differs from false, so
        // the wallet hides; later frames match until the queue empties. A change during an
        // animation is noticed after it ends.
        if (queue.HasScreensInQueue() != _walletAside) {
            _walletAside = !_walletAside;
            GuiControllerCurrencies& wallet = _mainScreen->CurrenciesWidget();
            co_yield _walletAside ? wallet.AnimateHide() : wallet.AnimateShow();
        }
        co_yield NextFrame;
    }
}

Routine MainScreenState::PopUpsShowProcess() {
    // Every step waits for the one before it, so the pop-ups do not overlap: queued rewards,
    // level-up, forgotten quest rewards, expired subscription, then offers.
    co_yield ResolveLobby<IRewardScreensQueue>().WaitForScreensFinish();
    auto& levelUp = ResolveLobby<LevelUpController>();
    levelUp.TryShowRewards();
    co_yield levelUp.WaitForFinish();
    auto& forgottenRewards = ResolveLobby<ForgottenPlayerQuestActivityRewardController>();
    forgottenRewards.TryShowForgottenRewards();
    co_yield forgottenRewards.WaitForFinish();
    auto& expiredSubscription = ResolveLobby<ExpiredSubscriptionController>();
    expiredSubscription.TryShowSubscriptionExpiredDialog();
    co_yield expiredSubscription.WaitForFinish();
    auto& offers = ResolveLobby<OffersViewService>();
    // A routine returns no value, so the offers report through this flag. Shared ownership keeps
    // it alive for whichever side holds it last.
    const auto offersShown = std::make_shared<bool>(false);
    co_yield offers.TryShowOfferScreen(offersShown);
    if (*offersShown) {
        // The pop-up's prices may send the player for currency: the balances stand on the pop-up's layer, opened
        // after it and so above it, until it closes. The settings are left for the main screen's own balances, whose
        // row they cover: the settings' place stays where that row has them.
        auto& currencies = ResolveLobby<CurrenciesViewService>();
        currencies.Show({.Layer = UILayers::Dialog,
                         .ShowAddButton = true,
                         .ShowSettingsButton = false,
                         .KeepSettingsPlace = LobbyMachine().Has(LobbyStateId::ScreenSettingsState)});
        // These listeners belong to one showing: the first close drops them and takes the extra
        // balances away with the pop-up.
        _offersPopUpSubscriptions.ListenEvent(offers.OnCloseOfferScreen, [this, &currencies] {
            _offersPopUpSubscriptions.Unsubscribe();
            currencies.Close();
        });
        _offersPopUpSubscriptions.ListenEvent(currencies.OnSettingsClicked, [this, &offers] {
            offers.Close();
            ChangeStateIfRegistered(LobbyStateId::ScreenSettingsState);
        });
        ResolveLobby<OffersWidgetService>().UpdateOffers();
    }
    co_yield offers.WaitForFinish();
    // The tutorial is told only after the last pop-up is over. Leaving the screen earlier ends the
    // routine before this line.
    App().Resolve<MetaTutorialEventsAggregator>().NotifyMainScreenOpen();
    _popUpsShowProcess = nullptr;
}

void MainScreenState::CustomExit() {
    // The selection closes while _mainScreen is still set, because it has to tell the drop team
    // widget that the selection is finished.
    CloseDropTeamSelection();
    if (_mainScreen) {
        _mainScreen->SetActive(false);
        _mainScreen = nullptr;
    }
    _lobbyPlayerPanel.Hide();
    ResolveLobby<OffersWidgetService>().Close();
    // The wallet routine uses _mainScreen at each change of the queue, so it must not run on after
    // the pointer has been cleared.
    Processes().UnInit();
    _subscriptions.Unsubscribe();
    _offersPopUpSubscriptions.Unsubscribe();
    _viewLobbyMenuStates.Dispose();
    // Routines stopped midway never reach the lines that clear their own handles. Left set, this
    // one would make the next CustomEnter skip the pop-ups.
    _popUpsShowProcess = nullptr;
    _calendarUpdateProcess = nullptr;
}

} // namespace Qel::Lumo::Client
