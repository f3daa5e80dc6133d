#pragma once

#include "client/battle/hud/results/results_tabs.h"
#include "client/core/events/meta_tutorial_events.h"
#include "client/gui/binding/tabs.h"

namespace Qel::Lumo::Client {

namespace MatchResultsTabs {
inline constexpr const char* LeaguesTab = "leagues";
inline constexpr const char* HighlightsTab = "highlights";
inline constexpr const char* ScoreboardTab = "scoreboard";
inline constexpr const char* QuestsTab = "quests";
/// The order of the next-tab button.
inline constexpr std::array All{LeaguesTab, HighlightsTab, ScoreboardTab, QuestsTab};
} // namespace MatchResultsTabs

/// The header of the results: who won, where, and by how much.
class GuiControllerMatchResultsInfo final : public GuiControllerSubComponent {
public:
    void Sync(const MatchInfoModel& matchInfo);
    void SetIsFullInfo(bool isFullInfo) { _isFullInfo->Value.Set(isFullInfo); }

private:
    void CustomInit() override;

    ModelComponentBool* _isFullInfo = nullptr;
};

/// The pages that follow a battle. Each plays its animation at its first visit, and input is blocked meanwhile.
/// Fill the pages in the frame in which it opens.
class GuiControllerMatchResultsScreen final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    /// The pages besides the quests, which are always there.
    struct InitParams final : GUIControllerInitialParams {
        InitParams(bool showScoreboard, bool showHighlights, bool showLeagues = false)
            : ShowScoreboard(showScoreboard), ShowHighlights(showHighlights), ShowLeagues(showLeagues) {}

        bool ShowScoreboard;
        bool ShowHighlights;
        /// Shown first, while the player has a division.
        bool ShowLeagues;
    };

    struct TabSwitchInfo {
        std::string PreviousTab;
        std::string NewTab;
    };
    using TabSwitchedListener = std::function<Routine(TabSwitchInfo)>;

    void Sync(const MatchInfoModel& matchInfo);
    void SetAnimationSkipButtonState(bool isAvailable) { _hasSkipAnimationButton->Value.Set(isAvailable); }
    void SetInputBlockerState(bool isEnabled) { _inputBlocker->Value.Set(isEnabled); }
    /// Its routine runs between two pages.
    void SetTabSwitchedListener(TabSwitchedListener listener) { _tabSwitchedListener = std::move(listener); }

    /// Null when it was not asked for.
    GuiControllerMatchResultsLeaguesTab* Leagues() const { return _leagues; }
    GuiControllerMatchResultsHighlightsTab* Highlights() const { return _highlights; }
    GuiControllerMatchResultsScoreboardTab* Scoreboard() const { return _scoreboard; }
    GuiControllerMatchResultsQuestsTab& QuestsTab() const { return *_quests; }

private:
    void Inject(DiContainer& container) override;
    void CustomInit() override;
    void CustomUninit() override;
    void CreateTabs(GuiControllersComponentContainer& controllers);
    void SelectTabInternal(const std::string& id);
    void SwitchToTab(const std::string& id) { Processes().Register(AnimatedHandleTabClick(id, true)); }
    void HandleNextTabClick();
    void HandleAnimationSkipRequest();
    Routine ShowAnimationProcess();
    Routine AnimatedHandleTabClick(std::string tabId, bool withTransitions);
    Routine ShowTabAnimation(IMatchResultsTabController& tab);

    MetaTutorialEventsAggregator* _metaTutorialEvents = nullptr;
    IPlayerManagerHighLevel* _playerManager = nullptr;
    /// Only for the pages' animations, so that they can be hurried.
    std::unique_ptr<IProcessAggregator> _animationsProcessAggregator;
    std::shared_ptr<GUIControllerTabsContainer> _tabsContainer;
    OrderedMap<std::string, IMatchResultsTabController*> _tabsControllers;
    std::set<std::string> _visitedTabs;
    TabSwitchedListener _tabSwitchedListener;
    bool _canSkipAnimation = false;

    GuiControllerMatchResultsInfo* _matchResultsInfo = nullptr;
    GuiControllerMatchResultsLeaguesTab* _leagues = nullptr;
    GuiControllerMatchResultsHighlightsTab* _highlights = nullptr;
    GuiControllerMatchResultsScoreboardTab* _scoreboard = nullptr;
    GuiControllerMatchResultsQuestsTab* _quests = nullptr;
    ModelComponentBool* _inputBlocker = nullptr;
    ModelComponentBool* _hasSkipAnimationButton = nullptr;
    ModelComponentRichAnimation* _screenShowAnimation = nullptr;
    ModelComponentRichAnimation* _showTabAnimation = nullptr;
    ModelComponentRichAnimation* _hideTabAnimation = nullptr;
};

} // namespace Qel::Lumo::Client
