#pragma once

#include "client/battle/hud/results/results_screen.h"
#include "client/core/events/subscribe_aggregator.h"
#include "client/meta/changed_quests_tracker.h"
#include "client/meta/wallet_cache.h"
#include "client/screens/reward_screens_queue.h"
#include "ecs_world/fwd.h"
#include "shared/foundation/processes.h"
#include "shared/rules/game_results.h"
#include "shared/simulation/client_execution_pipeline.h"

namespace Qel::Platform {
class SceneWorld;
}

namespace Qel::Lumo::Client {

class AnalyticsHelper;
class GuiControllerEmpty;
class IEndMatchScreenController;
class IGuiManager;
class MetaTutorialLifeCycleController;

/// The fill of the after-battle bar for an amount of experience, between the thresholds of the level held before the
/// battle and of the next one: 0 to 1, in single precision. With no higher level the two are equal, and the bar is
/// full.
std::function<float(int)> AfterBattleProgress(int lowerThreshold, int upperThreshold);

/// Takes the player from the end of a battle to its exit: shows the title while the meta server settles the battle,
/// then the results, and claims the finished quests on the way out, with their reward screens and the level-ups that
/// the battle brought. What a battle pays is among those quests.
class MatchCompleteSystem final : public IMatchCompleteSystem, public ITearDownSystem {
public:
    MatchCompleteSystem(Contexts& contexts, SceneWorld& world, std::shared_ptr<const Model::LumoGameConfig> gameConfig,
                        IFinishGameService& finishGameService, IProcessAggregatorsFactory& aggregators,
                        IGuiManager& guiManager, IPlayerManagerHighLevel& playerManager, AnalyticsHelper& analytics,
                        ISoundService& soundService, MetaTutorialLifeCycleController& metaTutorialLifeCycle);

    /// A player who has walked out of a running battle is shown nothing.
    void MatchComplete(const EndGameResult& result) override;
    void TearDown() override;

private:
    /// The battle faction's place as the battle began. `Level` counts from 1.
    struct ProgressBeforeBattle {
        int Level = 1;
        int Exp = 0;
        Maybe<Model::LeaguesPlayerTrait::PlayerDivision> Division;
    };

    Routine LoadingDialog(EndGameResult result);
    Routine ShowTitle(MatchResult result, bool isTutorial);
    Routine WaitMatchResults(Task<SharedPlayer> applying);
    int LeaguesMarks() const;
    void SaveProgressBeforeBattle();
    void SaveQuestsInfo();
    std::vector<Model::PlayerQuest> GetQuestsForPreview() const;
    void ShowPlayerPostBattleScreen(const EndGameResult& result, bool hasLeft);
    void InitializeQuests();
    void InitializeAfterBattleProgressWidget();
    void InitializeLeagues();
    Routine ShowLeaguesRewards(GuiControllerMatchResultsScreen::TabSwitchInfo switchInfo);
    void HandleClickClaimAll();
    void HandleClickToNextBattle();
    Routine ClaimAllProcess();

    Contexts& _contexts;
    SceneWorld& _world;
    std::shared_ptr<const Model::LumoGameConfig> _gameConfig;
    IFinishGameService& _finishGameService;
    IGuiManager& _guiManager;
    IPlayerManagerHighLevel& _playerManager;
    AnalyticsHelper& _analytics;
    MetaTutorialLifeCycleController& _metaTutorialLifeCycle;
    std::unique_ptr<IProcessAggregator> _processAggregator;
    SubscribeAggregator _subscriptions;
    ChangedQuestsTracker _changedQuestsTracker;

    std::shared_ptr<IEndMatchScreenController> _titleScreen;
    std::shared_ptr<GuiControllerEmpty> _throbber;
    std::shared_ptr<GuiControllerMatchResultsScreen> _resultsScreen;
    std::vector<Model::PlayerQuest> _questsForPreview;
    std::vector<std::string> _questsForCollection;
    std::vector<ChangedQuestsTracker::ChangedQuestInfo> _changedQuests;
    ProgressBeforeBattle _progressBeforeBattle;
    Maybe<WalletCache> _walletBeforeResultApplication;
    /// The battle's own, in its resources; its level-ups are shown only on the way out.
    RewardScreensQueue _rewardScreensQueue;
    LevelUpController _levelUpController;
    bool _isClaiming = false;
};

} // namespace Qel::Lumo::Client
