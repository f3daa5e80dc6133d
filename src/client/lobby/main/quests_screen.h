#pragma once

#include <map>

#include "client/core/settings/view_settings.h"
#include "client/gui/binding/tabs.h"
#include "client/gui/core/gui_controller.h"
#include "client/screens/quest_content_part.h"
#include "client/screens/quest_tab.h"
#include "meta_model/liveops/events.h"
#include "shared/foundation/resource_handles.h"

namespace Qel::Lumo::Client {

class GuiControllerCumulativeRewardWidget;
class IContentHighlightController;
class IPlayerManagerHighLevel;

namespace QuestsNavigationTabHelper {

/// In declaration order.
const std::vector<QuestsNavigationTab>& All();
const std::map<QuestsNavigationTab, std::string>& TabIdentifiers();
const std::string& GetId(QuestsNavigationTab tab);
/// Throws unless exactly one tab has that id.
QuestsNavigationTab GetTabById(const std::string& id);

} // namespace QuestsNavigationTabHelper

/// The quests by tab (the main, daily and weekly quests and one tab for each running event), with the activity track
/// of the tab's group. It only shows and reports: its state decides the tabs, fills them, selects and claims.
class GuiControllerQuestsScreen final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    /// In the given order.
    void AddTabs(const std::vector<QuestTab>& tabs);
    void SelectTab(const QuestTab& tab);
    void SetEvent(const Model::EventDescription& eventDescription);
    void UpdateQuestsHighlights() { _contentPart->UpdateQuestsHighlights(); }

    ModelComponentBool& HasQuests() const { return *_hasQuests; }
    ModelComponentText& EventState() const { return *_eventState; }
    ModelComponentTimer& TimerForQuestsUpdate() const { return *_timerForQuestsUpdate; }
    GuiControllerQuestContentPart& ContentPart() const { return *_contentPart; }
    GuiControllerCumulativeRewardWidget& CumulativeRewardWidget() const { return *_cumulativeRewardWidget; }
    /// None before the first `SelectTab`.
    const Maybe<QuestTab>& CurrentTab() const { return _currentTab; }

    GameEvent<GameEventSimpleArg<QuestsNavigationTab>> OnNavigationTabClick;
    GameEvent<GameEventSimpleArg<QuestTab>> OnTabClick;
    GameEvent<> OnClickBack;
    QuestEvent OnClaimRewardClicked;
    QuestEvent OnRerollClicked;
    QuestEvent OnGoToClicked;

private:
    void Inject(DiContainer& container) override;
    void CustomInit() override;

    void UpdateTabsHighlight();
    static std::string StateOf(const QuestTab& tab);

    IContentHighlightController* _contentHighlight = nullptr;
    IPlayerManagerHighLevel* _playerManager = nullptr;
    std::shared_ptr<GUIControllerTabsContainer> _menuTabs;
    std::shared_ptr<GUIControllerTabsContainer> _tabs;
    std::map<std::string, QuestTab> _idTabsMap;
    ResourceRequestHandle<FactionsViewDescription> _factionColorSettings;
    Maybe<QuestTab> _currentTab;

    ModelComponentBool* _backButtonHighlight = nullptr;
    ModelComponentVector2AlwaysNotifiable* _scrollPosition = nullptr;
    ModelComponentBool* _hasQuests = nullptr;
    ModelComponentText* _eventState = nullptr;
    ModelComponentText* _eventPeriod = nullptr;
    ModelComponentBool* _isWeeklyTab = nullptr;
    ModelComponentBool* _isDailyTab = nullptr;
    ModelComponentTimer* _timerForQuestsUpdate = nullptr;
    GuiControllerQuestContentPart* _contentPart = nullptr;
    GuiControllerCumulativeRewardWidget* _cumulativeRewardWidget = nullptr;
};

} // namespace Qel::Lumo::Client
