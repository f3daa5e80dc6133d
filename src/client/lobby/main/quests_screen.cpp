/*
 * Binds the quests screen's view model to events and fills it on request. Setup registers the
 * components, forwards the back button's and the quest cards' events, and turns tab clicks, which
 * arrive as text ids, back into typed tabs: through the navigation helper for the menu strip and
 * through `_idTabsMap` for the quest strip. `AddTabs` fills that map together with the strip, and
 * `SelectTab` then mirrors the choice into the model. Highlights are worked out anew whenever the
 * optional highlight controller changes a target. The public methods write through pointers set in
 * `CustomInit`, so it must have run before them.
 */
#include "client/lobby/main/quests_screen.h"

#include "base/exceptions.h"
#include "client/core/localization/localization_extensions.h"
#include "client/gui/binding/button.h"
#include "client/gui/core/resources_aggregator.h"
#include "client/lobby/main/cumulative_reward_widget.h"
#include "client/meta/player_facade.h"
#include "client/meta/player_queries.h"
#include "client/screens/content_highlight_controller.h"
#include "meta_model/economy/lumo_player.h"

namespace Qel::Lumo::Client {

namespace QuestsNavigationTabHelper {

const std::vector<QuestsNavigationTab>& All() {
    static const std::vector<QuestsNavigationTab> all = {QuestsNavigationTab::Quests};
    return all;
}

const std::map<QuestsNavigationTab, std::string>& TabIdentifiers() {
    // Built once, on the first call, by a lambda run in place; later calls return the same map, so
    // references to its strings stay valid.
    static const std::map<QuestsNavigationTab, std::string> identifiers = [] {
        std::map<QuestsNavigationTab, std::string> byTab;
        for (const QuestsNavigationTab tab : All()) {
            // The enumerator's name is the id, so renaming one also changes the translation key
            // that `CustomInit` builds from it.
            byTab.emplace(tab, std::string(EnumName(tab)));
        }
        return byTab;
    }();
    return identifiers;
}

// Throws `std::out_of_range` for a tab that `All` leaves out, so a new tab must be added there
// first.
const std::string& GetId(QuestsNavigationTab tab) {
    return TabIdentifiers().at(tab);
}

QuestsNavigationTab GetTabById(const std::string& id) {
    const auto named = [&id](const auto& entry) { return entry.second == id; };
    // Counting, rather than taking the first match, refuses a doubled id as well as an unknown
    // one. It also means that the search below cannot come back empty.
    if (std::ranges::count_if(TabIdentifiers(), named) != 1) {
        throw InvalidOperationException(Format("No single quests navigation tab has the id '{0}'", id));
    }
    return std::ranges::find_if(TabIdentifiers(), named)->first;
}

} // namespace QuestsNavigationTabHelper

void GuiControllerQuestsScreen::Inject(DiContainer& container) {
    // May stay null: the screen then works without highlights, and each use checks for it.
    _contentHighlight = container.TryResolve<IContentHighlightController>();
    container.Fill(_playerManager);
}

void GuiControllerQuestsScreen::CustomInit() {
    // `AddTabs` only adds to the map, so tabs of an earlier initialization would otherwise stay in
    // it.
    _idTabsMap.clear();
    _factionColorSettings = Resources().GetAsset<FactionsViewDescription>(FactionsViewDescription::AddressablePath,
                                                                          ResourcesContextsMap::Lobby);
    ModelsComponentContainer& model = ViewModel();
    GuiControllersComponentContainer& controllers = CreateDefaultInnerController();
    Subscriptions().Redispatch(controllers.Registry<GuiComponentButton>("backButton").OnClick, OnClickBack);
    _backButtonHighlight = &model.Bool("backButtonHighlight");

    // Both strips are made alike: the model is registered under the id that the view binds to,
    // then wrapped in a controller that reports the clicks.
    const auto makeStrip = [this, &model](const char* id) {
        const auto strip = std::make_shared<ComponentModelTabsContainer>();
        model.RegistryComponent(id, strip);
        return CreateInnerController<GUIControllerTabsContainer>(std::make_shared<GUIModelTabsContainer>(strip));
    };
    _menuTabs = makeStrip("menu");
    Subscriptions().ListenEvent(_menuTabs->OnTabClick, [this](const TabEventArgs& tab) {
        OnNavigationTabClick.Dispatch(this, QuestsNavigationTabHelper::GetTabById(tab.Model->ID.Value()));
    });
    _tabs = makeStrip("tabs");
    Subscriptions().ListenEvent(_tabs->OnTabClick, [this](const TabEventArgs& tab) {
        // Tabs get into the map through `AddTabs` alone; `at` throws for an id that did not come
        // that way.
        OnTabClick.Dispatch(this, _idTabsMap.at(tab.Model->ID.Value()));
    });

    _scrollPosition = &model.Registry<ModelComponentVector2AlwaysNotifiable>("scrollPosition");
    _hasQuests = &model.Bool("hasQuests");
    // Stands until the first `SelectTab`, which writes the state of the chosen tab.
    _eventState = &model.Text("eventState", StateOf(QuestTab::Main()));
    _eventPeriod = &model.Text("eventPeriod");
    _isWeeklyTab = &model.Bool("isWeeklyTab");
    _isDailyTab = &model.Bool("isDailyTab");
    _timerForQuestsUpdate = &model.Timer("timerForQuestsUpdate");

    _contentPart = &controllers.Registry<GuiControllerQuestContentPart>("commonPart");
    Subscriptions().Redispatch(_contentPart->OnClaimRewardClicked, OnClaimRewardClicked);
    Subscriptions().Redispatch(_contentPart->OnRerollClicked, OnRerollClicked);
    Subscriptions().Redispatch(_contentPart->OnGoToClicked, OnGoToClicked);
    _cumulativeRewardWidget = &controllers.Registry<GuiControllerCumulativeRewardWidget>("cumulativeRewardWidget");

    for (const QuestsNavigationTab tab : QuestsNavigationTabHelper::All()) {
        const std::string& id = QuestsNavigationTabHelper::GetId(tab);
        _menuTabs->AddDefaultTab(id).SetName(Localization().GetTranslate("quests_screen_menu_tab_" + id));
    }
    _menuTabs->SelectTab(QuestsNavigationTabHelper::GetId(QuestsNavigationTab::Quests));

    // Two kinds of targets need two updates: the menu tab and the quest tab light up parts of this
    // screen, while the three quest targets concern the cards inside the content part.
    if (_contentHighlight) {
        Subscriptions().ListenEvent(_contentHighlight->MenuTab().OnValueChanged, [this] { UpdateTabsHighlight(); });
        Subscriptions().ListenEvent(_contentHighlight->QuestTab().OnValueChanged, [this] { UpdateTabsHighlight(); });
        for (NotifierProperty<Maybe<std::string>>* quest :
             {&_contentHighlight->NewQuest(), &_contentHighlight->CompletedQuest(), &_contentHighlight->ClaimQuest()}) {
            Subscriptions().ListenEvent(quest->OnValueChanged, [this] { UpdateQuestsHighlights(); });
        }
    }
    // The listeners hear only later changes, so a target set before the screen opened is picked up
    // here. Both calls use components registered above and must stay behind them.
    UpdateTabsHighlight();
    UpdateQuestsHighlights();
}

// An event tab has a state of its own, all others share one: the event id `winter` gives
// `winter_state`, the daily tab gives `common_state`.
std::string GuiControllerQuestsScreen::StateOf(const QuestTab& tab) {
    return QuestTab::IsEventTab(tab) ? QuestTab::QuestTabToEventId(tab) + "_state" : "common_state";
}

// Adds to the tabs already there and selects none of them; `SelectTab` is a separate step.
void GuiControllerQuestsScreen::AddTabs(const std::vector<QuestTab>& tabs) {
    for (const QuestTab& tab : tabs) {
        const std::string id = tab.Id();
        GuiControllerDefaultTab& added = _tabs->AddDefaultTab(id);
        // The tab's id serves as its translation key too.
        added.SetName(Localization().GetTranslate(id));
        ModelsComponentContainer& tabModel = *added.TabModel()->ComponentContainer;
        tabModel.Text("attentionMarkerId", id);
        const Maybe<Model::Faction> faction = tab.GetFaction();
        // A tab without a faction gets an empty color, not a default one.
        added.SetColor(faction ? Maybe<Color>(_factionColorSettings.Value().GetColor(*faction)) : Maybe<Color>());
        tabModel.Text("state", StateOf(tab));
        // Every tab has the timer, so that one tab view serves them all; only an event's runs.
        ModelComponentTimer& eventDuration = tabModel.Timer("event_duration");
        if (QuestTab::IsEventTab(tab)) {
            const std::string eventId = QuestTab::QuestTabToEventId(tab);
            const Model::EventDescriptions& events = PlayerManagerExtensions::Config(*_playerManager).Events;
            // The tab carries only the event's id; its times come from the configuration, so an
            // event missing there is an error and not a tab without a timer.
            const auto event = std::ranges::find(events, eventId, &Model::EventDescription::Id);
            if (event == events.end()) {
                throw InvalidOperationException(
                    Format("The quests screen has a tab of the unknown event '{0}'", eventId));
            }
            // Worked out once, from the player manager's clock at the moment the tab is added.
            eventDuration.Value.Set(event->GetTimeLeft(_playerManager->Now()));
        }
        _idTabsMap.insert_or_assign(id, tab);
    }
    // A highlight that already points at one of the new tabs raises no further change, so it is
    // applied here.
    UpdateTabsHighlight();
}

void GuiControllerQuestsScreen::SelectTab(const QuestTab& tab) {
    _currentTab = tab;
    _tabs->SelectTab(tab.Id());
    _eventState->Text.Set(StateOf(tab));
    // Each selection puts the scroll position back, also when the same tab is selected again.
    _scrollPosition->Value.Set({1, 1});
    _isWeeklyTab->Value.Set(tab == QuestTab::Weekly());
    _isDailyTab->Value.Set(tab == QuestTab::Daily());
}

// Independent of `SelectTab`, which leaves the period as it was: the text stays until the next
// call.
void GuiControllerQuestsScreen::SetEvent(const Model::EventDescription& eventDescription) {
    _eventPeriod->Text.Set(LocalizationExtensions::GetEventPeriod(Localization(), eventDescription));
}

void GuiControllerQuestsScreen::UpdateTabsHighlight() {
    // Without a controller or a target this is empty and equals no tab, so the loop below switches
    // every highlight off.
    const Maybe<QuestTab> highlightedTab =
        _contentHighlight ? _contentHighlight->QuestTab().Value() : Maybe<QuestTab>();
    for (const auto& [id, tab] : _idTabsMap) {
        if (_tabs->ExistTab(id)) {
            _tabs->GetTab(id).SetHighlighted(highlightedTab == Maybe<QuestTab>(tab));
        }
    }
    const Maybe<LobbyMenuTab> menuTab =
        _contentHighlight ? _contentHighlight->MenuTab().Value() : Maybe<LobbyMenuTab>();
    // Lights the way out when the guidance points elsewhere: no target gives false, the quests tab
    // gives false, another menu tab gives true.
    _backButtonHighlight->Value.Set(menuTab && *menuTab != LobbyMenuTab::Quests);
}

} // namespace Qel::Lumo::Client
