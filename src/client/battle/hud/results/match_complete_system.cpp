/*
 * Carries the player from the end of a battle to leaving it. `MatchComplete` starts
 * `LoadingDialog`, which records quests, level, league marks and wallet, sends the result while
 * the title plays, and builds the results screen by comparing the state before and after. Those
 * records must be taken before the result is applied, because the player's state then changes. The
 * screen's buttons lead to `ClaimAllProcess`, which claims quests, waits for the reward screens
 * and calls `Exit`. A tutorial sends no result and goes from its title straight to that last step.
 */
#include "client/battle/hud/results/match_complete_system.h"

#include "base/clock.h"
#include "client/analytics/battle_analytics.h"
#include "client/battle/hud/controls/control_systems.h"
#include "client/battle/hud/results/end_match_screens.h"
#include "client/battle/hud/results/results_screen.h"
#include "client/battle/hud/window/battle_hud_window.h"
#include "client/core/routines/wait_for_game_event.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/registry/window_manager.h"
#include "client/meta/player_queries.h"
#include "client/screens/meta_tutorial.h"
#include "client/screens/quest_content_part.h"
#include "client/screens/quest_queries.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "meta_model/commands/reward_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/scene/scene_world.h"
#include "platform/services/application_lifetime.h"
#include "shared/entities/core_components.h"
#include "shared/matchmaking/game_room_info.h"
#include "shared/rules/game_result_transaction.h"

namespace Qel::Lumo::Client {
namespace {

constexpr double ThrobberDelaySeconds = 1;

} // namespace

// Returns the filled share of a bar between two amounts of experience. With thresholds 100 and
// 300, 150 gives 0.25, 50 gives 0 and 350 gives 1.
std::function<float(int)> AfterBattleProgress(int lowerThreshold, int upperThreshold) {
    // Equal thresholds would divide by zero, so such a bar counts as full.
    if (lowerThreshold == upperThreshold) {
        return [](int) { return 1.0F; };
    }
    return [lowerThreshold, upperThreshold](int exp) {
        const float x = static_cast<float>(exp - lowerThreshold) / static_cast<float>(upperThreshold - lowerThreshold);
        return std::clamp(x, 0.0F, 1.0F);
    };
}

// `_levelUpController` is built from `_rewardScreensQueue`. Members are built in the order the
// class declares them, so the queue must be declared first.
MatchCompleteSystem::MatchCompleteSystem(Contexts& contexts, SceneWorld& world,
                                         std::shared_ptr<const Model::LumoGameConfig> gameConfig,
                                         IFinishGameService& finishGameService, IProcessAggregatorsFactory& aggregators,
                                         IGuiManager& guiManager, IPlayerManagerHighLevel& playerManager,
                                         AnalyticsHelper& analytics, ISoundService& soundService,
                                         MetaTutorialLifeCycleController& metaTutorialLifeCycle)
    : _contexts(contexts), _world(world), _gameConfig(std::move(gameConfig)), _finishGameService(finishGameService),
      _guiManager(guiManager), _playerManager(playerManager), _analytics(analytics),
      _metaTutorialLifeCycle(metaTutorialLifeCycle), _processAggregator(aggregators.Create()),
      _changedQuestsTracker(playerManager),
      _rewardScreensQueue(guiManager, nullptr, soundService, aggregators, ResourcesContextsMap::Battle),
      _levelUpController(_rewardScreensQueue, playerManager, aggregators) {
    // Level-up rewards are asked for explicitly in `ClaimAllProcess`, after those of the quests.
    _levelUpController.DisableStateListening();
}

void MatchCompleteSystem::MatchComplete(const EndGameResult& result) {
    _analytics.Flush();
    // A player who asked to exit gets no title and no results; the analytics are flushed even so.
    if (result.Reason != FinishMatchReason::ExitRequest) {
        _processAggregator->Register(LoadingDialog(result));
    }
}

// The routines stop first, so none goes on working with a screen that is being closed. The
// level-up controller goes before the queue it uses.
void MatchCompleteSystem::TearDown() {
    _processAggregator->UnInit();
    _levelUpController.Dispose();
    _rewardScreensQueue.Dispose();
    _subscriptions.Unsubscribe();
    GuiHelper::CloseDialog(_resultsScreen);
    GuiHelper::CloseDialog(_throbber);
    GuiHelper::CloseDialog(_titleScreen);
    _metaTutorialLifeCycle.Dispose();
}

// Takes the result by value, because the routine outlives the call that passed it.
Routine MatchCompleteSystem::LoadingDialog(EndGameResult result) {
    // The baseline against which `SaveQuestsInfo` later finds the quests this battle advanced.
    _changedQuestsTracker.SaveCurrentQuests();
    SaveProgressBeforeBattle();
    const int marksBefore = LeaguesMarks();
    const WalletCache walletBefore = WalletCache::Create(_playerManager);
    _walletBeforeResultApplication = walletBefore;

    const GameComponent& game = _contexts.server().game();
    const bool isTutorial = game.gameMode == Model::GameMode::Tutorial.Code();
    // Having left early selects the other transaction, skips the title and later leaves pages out
    // of the results.
    const bool hasLeft = IsLeaveGameRequestSent(_contexts);
    WindowManager::Instance(_world).CloseWindow<BattleHudWindow>();

    Maybe<Task<SharedPlayer>> applying;
    if (!isTutorial) {
        // Started before the title and awaited after it, so the time the title takes also counts
        // towards the answer.
        applying = _playerManager.Apply(
            hasLeft ? GameResultTransaction::Early(game.id) : GameResultTransaction::Finished(game.id), true);
    }
    if (!hasLeft) {
        co_yield ShowTitle(result.GameResult, isTutorial);
    }
    // Empty in a tutorial, which has nothing to wait for.
    if (applying) {
        co_yield WaitMatchResults(*applying);
    }
    // Must follow the wait, or the marks would not have changed yet. Going from 12 to 15 reports
    // 3, and a loss reports a negative number.
    _analytics.ReportGameFinish(result, LeaguesMarks() - marksBefore,
                                _world.Get<ApplicationLifetime>().targetFrameRate);
    SaveQuestsInfo();
    // From here on a tree of the tutorial may guide the player through the results.
    _metaTutorialLifeCycle.Initialize();
    // No results screen follows, so the title stays up until `TearDown`. The call asks for another
    // game and starts the same claiming process as the buttons.
    if (isTutorial) {
        HandleClickToNextBattle();
        co_return;
    }
    GuiHelper::CloseDialog(_titleScreen);
    ShowPlayerPostBattleScreen(result, hasLeft);
}

void MatchCompleteSystem::SaveProgressBeforeBattle() {
    const Model::LumoPlayer& player = _playerManager.PlayerState();
    const Model::FactionProgression& progression =
        player.AccountProgression[_world.Get<GameRoomInfo>().DropTeam.Faction()];
    // The level is kept one higher than `Level()` gives it, so 0 is stored as 1. The progress
    // bar's index arithmetic takes this into account.
    _progressBeforeBattle = {progression.Level() + 1, progression.TotalExp(), player.Leagues.Division()};
}

Routine MatchCompleteSystem::ShowTitle(MatchResult result, bool isTutorial) {
    using GuiManagerCompanion::CreateScreen;
    if (isTutorial) {
        _titleScreen =
            CreateScreen<GuiControllerTutorialEndMatchScreen>(_guiManager, GuiMap::TutorialEndMatchTitleScreen);
    } else {
        _titleScreen = CreateScreen<GuiControllerEndMatchTitleScreen>(_guiManager, GuiMap::EndMatchTitleScreen);
    }
    // The result must be set first, since `StartAnimation` of the ordinary title looks up its
    // outcome by it.
    _titleScreen->SetResult(result);
    _titleScreen->StartAnimation();
    co_yield WaitForGameEvent(_titleScreen->OnClickNext);
}

// A failure has been shown by the facade already. The results follow all the same.
Routine MatchCompleteSystem::WaitMatchResults(Task<SharedPlayer> applying) {
    // The time runs from the end of the title, not from the sending of the transaction. An answer
    // within the delay shows no throbber, and the check of `_throbber` keeps it to one.
    for (const Stopwatch waited = Stopwatch::StartNew(); !applying.IsCompleted();) {
        if (!_throbber && waited.Elapsed().TotalSeconds() > ThrobberDelaySeconds) {
            _throbber = GuiManagerCompanion::CreateThrobber(_guiManager);
        }
        co_yield NextFrame;
    }
    GuiHelper::CloseDialog(_throbber);
}

// A player without a division counts as having 0 marks, so entering a first division reports its
// marks as the gain.
int MatchCompleteSystem::LeaguesMarks() const {
    const auto division = _playerManager.PlayerState().Leagues.Division();
    return division ? division->LeaguesMarks : 0;
}

void MatchCompleteSystem::SaveQuestsInfo() {
    // Comes first, because `GetQuestsForPreview` reads `_changedQuests`.
    _changedQuests = _changedQuestsTracker.TrackProgress();
    _questsForPreview = GetQuestsForPreview();
    _questsForCollection.clear();
    // Only quests in the preview are considered, so nothing is claimed that the player was not
    // shown. One that the subscription check refuses stays in the preview but out of the claim.
    for (const Model::PlayerQuest& quest : _questsForPreview) {
        if (quest.State() == Model::QuestState::CanCollect &&
            PlayerManagerExtensions::CanClaimQuestBySubscription(_playerManager, quest)) {
            _questsForCollection.push_back(quest.Id());
        }
    }
}

// Quests to collect that the battle did not touch, then those it advanced, then those always shown; sorted as a whole,
// with ties in that order.
std::vector<Model::PlayerQuest> MatchCompleteSystem::GetQuestsForPreview() const {
    // The three passes do not overlap, so no quest is listed twice. The first takes unchanged
    // quests with no display setting, the second changed ones with no setting or `WithProgress`,
    // the third those set to `Always`. A `WithProgress` quest that the battle did not advance
    // falls into none of them.
    const auto& quests = _playerManager.PlayerState().QuestsManager.Quests().All();
    const auto shownAs = [](const Model::PlayerQuest& quest) { return quest.Description().ShowInPostCombat; };
    std::vector<Model::PlayerQuest> preview;
    for (const Model::PlayerQuest& quest : quests) {
        const bool hasChanged =
            std::ranges::count(_changedQuests, quest.Id(), &ChangedQuestsTracker::ChangedQuestInfo::Id) > 0;
        if (quest.State() == Model::QuestState::CanCollect && !hasChanged && !shownAs(quest)) {
            preview.push_back(quest);
        }
    }
    for (const ChangedQuestsTracker::ChangedQuestInfo& changed : _changedQuests) {
        const Maybe<Model::ShowInPostCombat> shown = shownAs(changed.Quest);
        if (!shown || shown == Model::ShowInPostCombat::WithProgress) {
            preview.push_back(changed.Quest);
        }
    }
    for (const Model::PlayerQuest& quest : quests) {
        const bool isListed =
            quest.State() == Model::QuestState::Active || quest.State() == Model::QuestState::CanCollect;
        if (isListed && shownAs(quest) == Model::ShowInPostCombat::Always) {
            preview.push_back(quest);
        }
    }
    std::ranges::stable_sort(preview, QuestsComparerBySubscription(_playerManager));
    return preview;
}

void MatchCompleteSystem::ShowPlayerPostBattleScreen(const EndGameResult& result, bool hasLeft) {
    const auto matchInfo = MatchInfoModel::GatherMatchInformation(_contexts, result, hasLeft);
    const auto players =
        PlayersMatchStatisticModel::GatherInformation(_contexts.client().localPlayer().Id, matchInfo,
                                                      _gameConfig->GameResultSettings.GetScoreSettings(matchInfo.Mode));
    // A player who left gets false for all three, and the second also needs an MVP. Since pages
    // can be missing, the scoreboard, highlights and leagues are tested before use.
    const auto pages = std::make_shared<GuiControllerMatchResultsScreen::InitParams>(
        !hasLeft, !hasLeft && players.Mvp.HasValue(), !hasLeft);
    _resultsScreen = _guiManager.CreateDialog<GuiControllerMatchResultsScreen>(
        GuiMap::MatchResultsScreen, ShowDialogOptions::DefaultScreenOption, ResourcesContextsMap::CommonUi,
        {.controllerInitParams = pages});
    // Decided by the level held before the battle: 1 passes false, 2 and above pass true.
    _resultsScreen->SetAnimationSkipButtonState(_progressBeforeBattle.Level > 1);
    _resultsScreen->Sync(matchInfo);
    if (auto* scoreboard = _resultsScreen->Scoreboard()) {
        scoreboard->AddPlayers(players.PlayersStats, matchInfo.HasCaptures());
    }
    if (auto* highlights = _resultsScreen->Highlights()) {
        highlights->AddPlayers(players);
    }

    InitializeQuests();
    if (_resultsScreen->Leagues()) {
        InitializeLeagues();
    }
    GuiControllerMatchResultsQuestsTab& quests = _resultsScreen->QuestsTab();
    _subscriptions.ListenEvent(quests.ClaimAllButton().OnClick, [this] { HandleClickClaimAll(); });
    // Going to the lobby claims as well, because `ClaimAllProcess` ends in `Exit`. Only the button
    // for the next battle also asks for another game.
    _subscriptions.ListenEvent(quests.ButtonToLobby().OnClick, [this] { HandleClickClaimAll(); });
    _subscriptions.ListenEvent(quests.ButtonToNextBattle().OnClick, [this] { HandleClickToNextBattle(); });
}

void MatchCompleteSystem::InitializeQuests() {
    GuiControllerMatchResultsQuestsTab& tab = _resultsScreen->QuestsTab();
    tab.Quests().FillQuests(_questsForPreview, false, true);
    tab.Quests().FillNewProgressForQuests(_changedQuests);
    tab.SetClaimAllActive(!_questsForCollection.empty());
    // Shows the wallet from before the result was applied; the current one is used only if none
    // was recorded.
    tab.SetWalletCache(_walletBeforeResultApplication.GetOrElse(WalletCache::Create(_playerManager)));
    tab.SetToNextBattleAvailable(!_world.Get<GameRoomInfo>().SquadGoToBattleRequest);
    InitializeAfterBattleProgressWidget();
}

// The bar runs from the experience that reached the level held before the battle to that of the next level.
void MatchCompleteSystem::InitializeAfterBattleProgressWidget() {
    const Model::Faction faction = _world.Get<GameRoomInfo>().DropTeam.Faction();
    const Model::FactionProgression& progression = _playerManager.PlayerState().AccountProgression[faction];
    const Model::FactionProgressionDescription& description = progression.Description();
    const int level = _progressBeforeBattle.Level;
    // The stored level is one above the index of its entry, so used as an index it names the
    // following entry. With 10 entries, level 3 gives 3, while level 10 is held at 9, the last.
    const auto next = static_cast<std::size_t>(std::min<std::ptrdiff_t>(level, std::ssize(description.Entries) - 1));
    // For level 3 the bounds come from `GetNextOrMax(1)` and `GetNextOrMax(2)`; at level 1 the
    // first argument is -1.
    const int lower = description.GetNextOrMax(level - 2).Exp;
    const int upper = description.GetNextOrMax(level - 1).Exp;

    GuiControllerAfterBattleProgressWidget& widget = _resultsScreen->QuestsTab().AfterBattleProgressWidget();
    // Both bounds belong to the level before the battle, so experience that reaches a new level
    // fills the bar and goes no further.
    widget.InitFaction(faction, _progressBeforeBattle.Exp, progression.TotalExp(), upper,
                       AfterBattleProgress(lower, upper), level);
    widget.SetExpAmount(_gameConfig->TypedSettings.FactionExpForPlayedGame);
    widget.SetNextLevelRewards(description.Entries.at(next).Rewards);
}

void MatchCompleteSystem::InitializeLeagues() {
    auto change = GuiControllerMatchResultsLeaguesTab::DivisionChangeData::Create(
        _progressBeforeBattle.Division, _playerManager.PlayerState().Leagues.Division());
    // Read before `change` is moved into the tab, after which its contents can't be relied on.
    const bool isFirstTime = change.IsAchieveDivisionFirstTime;
    _resultsScreen->Leagues()->InitDivision(std::move(change));
    if (isFirstTime) {
        _resultsScreen->SetTabSwitchedListener([this](GuiControllerMatchResultsScreen::TabSwitchInfo info) {
            return ShowLeaguesRewards(std::move(info));
        });
    }
}

// A division reached for the first time is awarded once the player leaves its page, and only once.
Routine MatchCompleteSystem::ShowLeaguesRewards(GuiControllerMatchResultsScreen::TabSwitchInfo switchInfo) {
    const auto division = _playerManager.PlayerState().Leagues.Division();
    // Leaving another page ends here with the listener still in place, so the award waits until
    // the leagues page is left.
    if (switchInfo.PreviousTab != MatchResultsTabs::LeaguesTab || !division) {
        co_return;
    }
    // A division without rewards shows nothing, yet the listener is still removed below.
    if (const Maybe<Model::RewardsContainer>& rewards = division->Division.RewardsContainer) {
        RewardScreenViewOptions options = RewardScreenViewOptions::WithContext(ResourcesContextsMap::Battle);
        options.headerLocalizationKey = "leagues_and_divisions_division_award_title";
        _rewardScreensQueue.ShowRewards(RewardsCollection(*rewards), options,
                                        _walletBeforeResultApplication.GetOrElse(WalletCache::Create(_playerManager)));
    }
    co_yield _rewardScreensQueue.WaitForScreensFinish();
    // The screen may have been closed while the reward screens were up.
    if (_resultsScreen) {
        _resultsScreen->SetTabSwitchedListener({});
    }
}

void MatchCompleteSystem::HandleClickClaimAll() {
    // Tests and sets the flag in one step. The buttons and the tutorial share it, and nothing here
    // resets it, so a second click can't claim or exit twice.
    if (!std::exchange(_isClaiming, true)) {
        _processAggregator->Register(ClaimAllProcess());
    }
}

void MatchCompleteSystem::HandleClickToNextBattle() {
    // Set before claiming starts, so the request is in place when `Exit` is called. If claiming is
    // already under way, the request is still recorded and no second process starts.
    _finishGameService.SetOneMoreGameRequested(true);
    HandleClickClaimAll();
}

Routine MatchCompleteSystem::ClaimAllProcess() {
    const WalletCache walletBefore = _walletBeforeResultApplication.GetOrElse(WalletCache::Create(_playerManager));
    if (!_questsForCollection.empty()) {
        std::vector<Model::RewardsContainer> rewards;
        for (const std::string& id : _questsForCollection) {
            // The rewards are read before the command changes the player's state. An id that is no
            // longer found adds no reward to the display.
            if (const auto quest = _playerManager.PlayerState().QuestsManager.Quests().TryGetWithId(id)) {
                rewards.push_back(quest->Description().Rewards);
            }
        }
        Model::ClaimQuestRewardCommand command;
        command.QuestIds = _questsForCollection;
        const Task<SharedPlayer> claim = _playerManager.ExecuteCommand(std::move(command));
        co_yield WaitWithRoutine(claim);
        // A refused claim has paid nothing, so none of its rewards is shown.
        if (claim.IsCompletedSuccessfully()) {
            _rewardScreensQueue.ShowRewards(Model::RewardsContainerExtensions::Merge(rewards), walletBefore);
        }
    }
    // Comes after the quest rewards are queued, so those are shown first.
    _levelUpController.TryShowRewards();
    // Both must be finished, or leaving would cut off rewards still to be shown.
    while (_levelUpController.IsLevelUpRewardsInProgress() || _rewardScreensQueue.HasScreensInQueue()) {
        co_yield NextFrame;
    }
    // Reached also with nothing to claim and after a refused claim, so the player can always
    // leave.
    _finishGameService.Exit();
}

} // namespace Qel::Lumo::Client
