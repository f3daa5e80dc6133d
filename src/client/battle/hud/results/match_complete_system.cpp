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
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "meta_model/commands/reward_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/scene/scene_world.h"
#include "platform/services/application_lifetime.h"
#include "shared/rules/game_result_transaction.h"
#include "shared/simulation/core_components.h"
#include "shared/simulation/game_room_info.h"

namespace Qel::Lumo::Client {
namespace {

constexpr double ThrobberDelaySeconds = 1;

/// Whether the results deal with the quest, given whether the battle has advanced it.
bool BelongsToResults(const Model::PlayerQuest& quest, bool hasChanged) {
    const Maybe<Model::ShowInPostCombat>& shown = quest.Description().ShowInPostCombat;
    return !shown || shown == Model::ShowInPostCombat::Always ||
           (hasChanged && shown == Model::ShowInPostCombat::WithProgress);
}

} // namespace

MatchCompleteSystem::MatchCompleteSystem(Contexts& contexts, SceneWorld& world,
                                         std::shared_ptr<const Model::LumoGameConfig> gameConfig,
                                         IFinishGameService& finishGameService, IProcessAggregatorsFactory& aggregators,
                                         IGuiManager& guiManager, IPlayerManagerHighLevel& playerManager,
                                         AnalyticsHelper& analytics, ISoundService& soundService)
    : _contexts(contexts), _world(world), _gameConfig(std::move(gameConfig)), _finishGameService(finishGameService),
      _guiManager(guiManager), _playerManager(playerManager), _analytics(analytics),
      _processAggregator(aggregators.Create()), _changedQuestsTracker(playerManager),
      _rewardScreensQueue(guiManager, nullptr, soundService, aggregators, ResourcesContextsMap::Battle),
      _levelUpController(_rewardScreensQueue, playerManager, aggregators) {
    _levelUpController.DisableStateListening();
}

void MatchCompleteSystem::MatchComplete(const EndGameResult& result) {
    _analytics.Flush();
    if (result.Reason != FinishMatchReason::ExitRequest) {
        _processAggregator->Register(LoadingDialog(result));
    }
}

void MatchCompleteSystem::TearDown() {
    _processAggregator->UnInit();
    _levelUpController.Dispose();
    _rewardScreensQueue.Dispose();
    _subscriptions.Unsubscribe();
    GuiHelper::CloseDialog(_resultsScreen);
    GuiHelper::CloseDialog(_throbber);
    GuiHelper::CloseDialog(_titleScreen);
}

Routine MatchCompleteSystem::LoadingDialog(EndGameResult result) {
    _changedQuestsTracker.SaveCurrentQuests();
    const Model::Faction faction = _world.Get<GameRoomInfo>().DropTeam.Faction();
    const bool wasBeginner = _playerManager.PlayerState().AccountProgression[faction].Level() == 0;
    const int marksBefore = LeaguesMarks();
    const WalletCache walletBefore = WalletCache::Create(_playerManager);
    _walletBeforeResultApplication = walletBefore;

    const GameComponent& game = _contexts.server().game();
    const bool isTutorial = game.gameMode == Model::GameMode::Tutorial.Code();
    const bool hasLeft = IsLeaveGameRequestSent(_contexts);
    WindowManager::Instance(_world).CloseWindow<BattleHudWindow>();

    Maybe<Task<SharedPlayer>> applying;
    if (!isTutorial) {
        applying = _playerManager.Apply(
            hasLeft ? GameResultTransaction::Early(game.id) : GameResultTransaction::Finished(game.id), true);
    }
    if (!hasLeft) {
        co_yield ShowTitle(result.GameResult, isTutorial);
    }
    if (applying) {
        co_yield WaitMatchResults(*applying);
    }
    _analytics.ReportGameFinish(result, LeaguesMarks() - marksBefore,
                                _world.Get<ApplicationLifetime>().targetFrameRate);
    SaveQuestsInfo();
    if (isTutorial) {
        HandleClickToNextBattle();
        co_return;
    }
    GuiHelper::CloseDialog(_titleScreen);
    ShowPlayerPostBattleScreen(result, hasLeft);
    _resultsScreen->SetAnimationSkipButtonState(!wasBeginner);
    _resultsScreen->QuestsTab().SetWalletCache(walletBefore);
}

Routine MatchCompleteSystem::ShowTitle(MatchResult result, bool isTutorial) {
    using GuiManagerCompanion::CreateScreen;
    if (isTutorial) {
        _titleScreen =
            CreateScreen<GuiControllerTutorialEndMatchScreen>(_guiManager, GuiMap::TutorialEndMatchTitleScreen);
    } else {
        _titleScreen = CreateScreen<GuiControllerEndMatchTitleScreen>(_guiManager, GuiMap::EndMatchTitleScreen);
    }
    _titleScreen->SetResult(result);
    _titleScreen->StartAnimation();
    co_yield WaitForGameEvent(_titleScreen->OnClickNext);
}

// A failure has been shown by the facade already. The results follow all the same.
Routine MatchCompleteSystem::WaitMatchResults(Task<SharedPlayer> applying) {
    for (const Stopwatch waited = Stopwatch::StartNew(); !applying.IsCompleted();) {
        if (!_throbber && waited.Elapsed().TotalSeconds() > ThrobberDelaySeconds) {
            _throbber = GuiManagerCompanion::CreateThrobber(_guiManager);
        }
        co_yield NextFrame;
    }
    GuiHelper::CloseDialog(_throbber);
}

int MatchCompleteSystem::LeaguesMarks() const {
    const auto division = _playerManager.PlayerState().Leagues.Division();
    return division ? division->LeaguesMarks : 0;
}

void MatchCompleteSystem::SaveQuestsInfo() {
    const auto changed = _changedQuestsTracker.TrackProgress();
    for (const Model::PlayerQuest& quest : _playerManager.PlayerState().QuestsManager.Quests().All()) {
        const bool hasChanged =
            std::ranges::count(changed, quest.Id(), &ChangedQuestsTracker::ChangedQuestInfo::Id) > 0;
        if (quest.State() == Model::QuestState::CanCollect && BelongsToResults(quest, hasChanged) &&
            PlayerManagerExtensions::CanClaimQuestBySubscription(_playerManager, quest)) {
            _questsForCollection.push_back(quest.Id());
        }
    }
}

void MatchCompleteSystem::ShowPlayerPostBattleScreen(const EndGameResult& result, bool hasLeft) {
    const auto matchInfo = MatchInfoModel::GatherMatchInformation(_contexts, result, hasLeft);
    const auto players =
        PlayersMatchStatisticModel::GatherInformation(_contexts.client().localPlayer().Id, matchInfo,
                                                      _gameConfig->GameResultSettings.GetScoreSettings(matchInfo.Mode));
    const auto pages =
        std::make_shared<GuiControllerMatchResultsScreen::InitParams>(!hasLeft, !hasLeft && players.Mvp.HasValue());
    _resultsScreen = _guiManager.CreateDialog<GuiControllerMatchResultsScreen>(
        GuiMap::MatchResultsScreen, ShowDialogOptions::DefaultScreenOption, ResourcesContextsMap::CommonUi,
        {.controllerInitParams = pages});
    _resultsScreen->Sync(matchInfo);
    if (auto* scoreboard = _resultsScreen->Scoreboard()) {
        scoreboard->AddPlayers(players.PlayersStats, matchInfo.HasCaptures());
    }
    if (auto* highlights = _resultsScreen->Highlights()) {
        highlights->AddPlayers(players);
    }

    GuiControllerMatchResultsQuestsTab& quests = _resultsScreen->QuestsTab();
    quests.SetClaimAllActive(!_questsForCollection.empty());
    quests.SetToNextBattleAvailable(!_world.Get<GameRoomInfo>().SquadGoToBattleRequest);
    _subscriptions.ListenEvent(quests.ClaimAllButton().OnClick, [this] { HandleClickClaimAll(); });
    _subscriptions.ListenEvent(quests.ButtonToLobby().OnClick, [this] { HandleClickClaimAll(); });
    _subscriptions.ListenEvent(quests.ButtonToNextBattle().OnClick, [this] { HandleClickToNextBattle(); });
}

void MatchCompleteSystem::HandleClickClaimAll() {
    if (!std::exchange(_isClaiming, true)) {
        _processAggregator->Register(ClaimAllProcess());
    }
}

void MatchCompleteSystem::HandleClickToNextBattle() {
    _finishGameService.SetOneMoreGameRequested(true);
    HandleClickClaimAll();
}

Routine MatchCompleteSystem::ClaimAllProcess() {
    const WalletCache walletBefore = _walletBeforeResultApplication.GetOrElse(WalletCache::Create(_playerManager));
    if (!_questsForCollection.empty()) {
        std::vector<Model::RewardsContainer> rewards;
        for (const std::string& id : _questsForCollection) {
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
    _levelUpController.TryShowRewards();
    while (_levelUpController.IsLevelUpRewardsInProgress() || _rewardScreensQueue.HasScreensInQueue()) {
        co_yield NextFrame;
    }
    _finishGameService.Exit();
}

} // namespace Qel::Lumo::Client
