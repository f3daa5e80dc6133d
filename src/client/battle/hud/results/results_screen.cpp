/*
 * Drives the results screen: a header with the match figures, pages behind tabs, and the
 * animations between them. CustomInit builds the pages, selects the first and registers the
 * opening routine, which shares AnimatedHandleTabClick with later page changes. Selection goes
 * through SelectTabInternal, which keeps the active page, the header's extent and the tab strip in
 * agreement. Sync has to come after CustomInit, as it fills components registered there. A page's
 * own animation runs in a separate aggregator, so that a skip can finish it while the routine
 * waiting for it carries on.
 */
#include "client/battle/hud/results/results_screen.h"

#include "client/core/localization/localization_extensions.h"
#include "client/core/routines/animation_skip.h"
#include "client/meta/player_facade.h"
#include "meta_model/economy/lumo_player.h"

namespace Qel::Lumo::Client {
namespace {

// CustomInit registers a flag for each entry and Sync sets each by comparison, so both follow this
// table and at most one flag is on.
constexpr std::pair<MatchResult, const char*> ResultFlags[] = {
    {MatchResult::Win, "victoryState"},
    {MatchResult::Defeat, "defeatState"},
    {MatchResult::Draw, "drawState"},
    {MatchResult::InProgress, "battleInProgressState"},
};

} // namespace

void GuiControllerMatchResultsInfo::CustomInit() {
    for (const char* id : {"scoreMyTeam", "scoreEnemyTeam", "gameMode", "map", "gameDuration"}) {
        SubModel().Text(id);
    }
    for (const auto& [result, id] : ResultFlags) {
        SubModel().Bool(id);
    }
    _isFullInfo = &SubModel().Bool("isFullInfo");
}

void GuiControllerMatchResultsInfo::Sync(const MatchInfoModel& matchInfo) {
    for (const auto& [result, id] : ResultFlags) {
        SubModel().Get<ModelComponentBool>(id).Value.Set(matchInfo.GameResult.GameResult == result);
    }
    const auto show = [this](const char* id, const std::string& text) {
        SubModel().Get<ModelComponentText>(id).Text.Set(text);
    };
    show("gameMode", LocalizationExtensions::GetGameModeName(Localization(), matchInfo.Mode));
    show("map", LocalizationExtensions::GetMapName(Localization(), matchInfo.Map));
    show("scoreMyTeam", ToText(matchInfo.AllyScore));
    show("scoreEnemyTeam", ToText(matchInfo.EnemyScore));
    // Both parts are padded to two digits: 187 seconds give 03:07.
    show("gameDuration", Format("{0:00}:{1:00}", matchInfo.Duration.Minutes(), matchInfo.Duration.Seconds()));
}

void GuiControllerMatchResultsScreen::Inject(DiContainer& container) {
    container.Fill(_metaTutorialEvents, _playerManager);
    _animationsProcessAggregator = container.Resolve<IProcessAggregatorsFactory>().Create();
}

void GuiControllerMatchResultsScreen::CustomInit() {
    ModelsComponentContainer& model = ViewModel();
    GuiControllersComponentContainer& controllers = CreateDefaultInnerController();
    _matchResultsInfo = &controllers.Registry<GuiControllerMatchResultsInfo>("matchResultsInfo");
    _inputBlocker = &model.Bool("inputBlocker");
    _hasSkipAnimationButton = &model.Bool("hasSkipAnimationButton");
    _screenShowAnimation = &model.RichAnimation("screenShowAnimation");
    _showTabAnimation = &model.RichAnimation("showTabTransition");
    _hideTabAnimation = &model.RichAnimation("hideTabTransition");
    Subscriptions().ListenEvent(controllers.Registry<GuiComponentButton>("buttonNextTab").OnClick,
                                [this] { HandleNextTabClick(); });
    Subscriptions().ListenEvent(model.Clicked("skipAnimationButton").OnEvent, [this] { HandleAnimationSkipRequest(); });

    // Comes after the animations are found, since the highlights page is given
    // *_screenShowAnimation, and before the first page is chosen, which depends on the pages made
    // here.
    CreateTabs(controllers);
    model.Bool("showTabs", _tabsControllers.size() > 1);
    // The scoreboard is never the first page.
    SelectTabInternal(_tabsControllers.contains(MatchResultsTabs::LeaguesTab) ? MatchResultsTabs::LeaguesTab
                      : _highlights                                           ? MatchResultsTabs::HighlightsTab
                                                                              : MatchResultsTabs::QuestsTab);
    Processes().Register(ShowAnimationProcess());
}

// Tabs are added to the strip in the order of this method. Without initial parameters only the
// quests page is made, and showTabs is then false.
void GuiControllerMatchResultsScreen::CreateTabs(GuiControllersComponentContainer& controllers) {
    const auto strip = std::make_shared<ComponentModelTabsContainer>();
    ViewModel().RegistryComponent("tabs", strip);
    _tabsContainer = CreateInnerController<GUIControllerTabsContainer>(std::make_shared<GUIModelTabsContainer>(strip));
    Subscriptions().ListenEvent(_tabsContainer->OnTabClick,
                                [this](const TabEventArgs& tab) { SwitchToTab(tab.Model->ID.Value()); });

    const auto add = [&](const char* id, const char* captionKey, auto tab) {
        _tabsControllers.Add(id, &controllers.RegistryComponent(id, tab));
        _tabsContainer->AddDefaultTab(id).SetName(Localization().GetTranslate(captionKey));
        return tab.get();
    };
    const InitParams* params = GetInitialParams<InitParams>();
    // Without a division the page is made, but has no tab.
    if (params && params->ShowLeagues) {
        // Set even when no tab follows, so whether this page can be selected has to be asked of
        // _tabsControllers; SelectTabInternal looks the id up there and needs to find it.
        _leagues = &controllers.RegistryComponent(MatchResultsTabs::LeaguesTab,
                                                  std::make_shared<GuiControllerMatchResultsLeaguesTab>());
        const Model::LeaguesPlayerTrait& leagues = _playerManager->PlayerState().Leagues;
        if (leagues.IsEnabled() && leagues.Division()) {
            _tabsControllers.Add(MatchResultsTabs::LeaguesTab, _leagues);
            _tabsContainer->AddDefaultTab(MatchResultsTabs::LeaguesTab)
                .SetName(Localization().GetTranslate("postcombat_screen_leagues_and_divisions_tab"));
        }
    }
    if (params && params->ShowHighlights) {
        _highlights = add(MatchResultsTabs::HighlightsTab, "results_screen_highlights",
                          std::make_shared<GuiControllerMatchResultsHighlightsTab>(*_screenShowAnimation));
    }
    if (params && params->ShowScoreboard) {
        _scoreboard = add(MatchResultsTabs::ScoreboardTab, "results_screen_scoreboard",
                          std::make_shared<GuiControllerMatchResultsScoreboardTab>());
    }
    _quests = add(MatchResultsTabs::QuestsTab, "postcombat_screen_complited_quests_tab",
                  std::make_shared<GuiControllerMatchResultsQuestsTab>());
}

// The screen may close in the middle of an animation, before AnimatedHandleTabClick gets to its
// own reset. The skip state does not belong to this screen, so it is reset here as well.
void GuiControllerMatchResultsScreen::CustomUninit() {
    _tabSwitchedListener = {};
    _animationsProcessAggregator->UnInit();
    AnimationSkipController::Reset();
}

void GuiControllerMatchResultsScreen::Sync(const MatchInfoModel& matchInfo) {
    _matchResultsInfo->Sync(matchInfo);
    if (_scoreboard) {
        _scoreboard->Sync(matchInfo);
    }
}

void GuiControllerMatchResultsScreen::SelectTabInternal(const std::string& id) {
    for (const auto& [tabId, tab] : _tabsControllers) {
        tab->SetActive(tabId == id);
    }
    _matchResultsInfo->SetIsFullInfo(_tabsControllers.at(id)->ShowFullMatchInfo());
    _tabsContainer->SelectTab(id);
}

// The next page that is shown, in the order of all pages; the last leads to itself.
void GuiControllerMatchResultsScreen::HandleNextTabClick() {
    const auto& all = MatchResultsTabs::All;
    const auto current = std::ranges::find(all, std::string_view(_tabsContainer->SelectedTabId()));
    // Starts behind the current page, or at the first if the current one is not listed, and passes
    // over pages without a tab. If none is left, the quests page serves, as CreateTabs makes it in
    // every case.
    const auto next = std::find_if(current == all.end() ? all.begin() : std::next(current), all.end(),
                                   [this](const char* id) { return _tabsControllers.contains(id); });
    SwitchToTab(next == all.end() ? MatchResultsTabs::QuestsTab : *next);
}

void GuiControllerMatchResultsScreen::HandleAnimationSkipRequest() {
    // A request counts only while ShowTabAnimation is waiting; during the transitions it is
    // ignored.
    if (_canSkipAnimation) {
        AnimationSkipController::SkipAnimations();
        _animationsProcessAggregator->FinishAnimationRoutinesImmediate();
    }
}

Routine GuiControllerMatchResultsScreen::ShowAnimationProcess() {
    Routine screenAnimation = _screenShowAnimation->Play();
    // The page is already selected, so the old and new ids agree and no listener is called. What
    // remains is the page's first animation.
    co_yield AnimatedHandleTabClick(_tabsContainer->SelectedTabId(), false);
    // AnimatedHandleTabClick lowers the blocker as it ends, so it is raised again for what is left
    // of the screen animation.
    SetInputBlockerState(true);
    co_yield std::move(screenAnimation);
    SetInputBlockerState(false);
}

// `tabId` is taken by value because the routine is suspended and resumed after the caller's
// argument may have gone. With transitions, the swap and the listener's routine fall between
// hiding the old page and showing the new one, and input stays blocked throughout.
Routine GuiControllerMatchResultsScreen::AnimatedHandleTabClick(std::string tabId, bool withTransitions) {
    SetInputBlockerState(true);
    // Copied before SelectTabInternal changes the selection; read afterwards, it would equal
    // `tabId` and the listener would not be called.
    const std::string oldId = _tabsContainer->SelectedTabId();
    if (withTransitions) {
        co_yield _hideTabAnimation->Play();
    }
    SelectTabInternal(tabId);
    // A copy, because a listener may remove itself.
    if (const TabSwitchedListener listener = _tabSwitchedListener; listener && oldId != tabId) {
        co_yield listener({oldId, tabId});
    }
    IMatchResultsTabController& tab = *_tabsControllers.at(tabId);
    // The insertion succeeds only for a new id, so a page's animation plays on the first visit and
    // later visits go without it. Its preparation precedes the show transition, so the page comes
    // into view prepared.
    const bool isFirstVisit = _visitedTabs.insert(tabId).second;
    if (isFirstVisit) {
        tab.PrepareAnimation();
    }
    if (withTransitions) {
        co_yield _showTabAnimation->Play();
    }
    if (isFirstVisit) {
        co_yield ShowTabAnimation(tab);
    }
    // Ends a skip together with the page it was asked for, so that it does not carry over to the
    // next one.
    AnimationSkipController::Reset();
    _metaTutorialEvents->NotifyGeneralEvent(MetaTutorialEventsKeys::PostCombatTabSwitched);
    SetInputBlockerState(false);
}

Routine GuiControllerMatchResultsScreen::ShowTabAnimation(IMatchResultsTabController& tab) {
    // Registered instead of yielded directly, so that FinishAnimationRoutinesImmediate can reach
    // it. The loop below checks the handle once a frame and ends alike for an animation that ran
    // out and one that was skipped.
    const RoutineHandle animation = _animationsProcessAggregator->RegisterAnimation(tab.Animate());
    _canSkipAnimation = true;
    while (!animation->IsCompleted()) {
        co_yield NextFrame;
    }
    _canSkipAnimation = false;
}

} // namespace Qel::Lumo::Client
