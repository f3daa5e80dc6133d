/*
 * Shows the progression of the account and of each faction: tabs pick one, a scrolling track shows
 * its levels, and a detail panel shows the rewards of the selected level. The screen holds the
 * player state and joins these parts by events: a tab change rebuilds the track, the rebuilt track
 * selects a level, and that selection fills the panel. UpdateState enters the same path at the
 * track and refreshes the tabs' figures last. Levels count from 0 in the code and are shown, and
 * used as item keys, with one added.
 */
#include "client/lobby/main/progression_screen.h"

#include "base/exceptions.h"
#include "client/core/utils/client_utils.h"
#include "client/gui/core/resources_aggregator.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/hangar/hangar_navigation_widget.h"
#include "client/screens/reward_screen.h"
#include "client/screens/reward_view_descriptions.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace Qel::Lumo::Client {

namespace {

using namespace ViewDescriptionsConstants::Parameters;
namespace AccountProgressions = GuiMap::Widgets::AccountProgressions;

/// With "," between groups of three digits, counted from the right.
std::string WithCommas(int value) {
    // Goes from the right so that an insertion does not shift a position still to come: 1234567
    // gets a comma at 4, then at 1. The position is signed because a text such as 12 makes it
    // negative at once. Stopping at the first digit keeps -123 from becoming -,123.
    std::string digits = ToText(value);
    const std::size_t first = digits.starts_with('-') ? 1 : 0;
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > static_cast<std::ptrdiff_t>(first); at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return digits;
}

/// The thing of the first entry of the first group, which stands for the level on the track.
const Model::RewardThing& MainThing(const Model::RewardsContainer& container) {
    // An empty group list or an empty first group throws here, before front() is called on it. The
    // result is a reference into the container and lives no longer than that.
    if (container.Groups.empty()) {
        throw InvalidOperationException(
            Format("{0}. RewardContainer: {1}, groups = 0", "GuiControllerProgressionRewardsComponent", container.Id));
    }
    if (container.Groups.front().Entries.empty()) {
        throw InvalidOperationException(
            Format("{0}. RewardContainer: {1}, entries = 0", "GuiControllerProgressionRewardsComponent", container.Id));
    }
    return container.Groups.front().Entries.front().Thing;
}

// Matches on the Level field, not on the position in the table; of two entries with one level the
// first wins. The reference returned points into the entries passed in, so they must outlive it.
template <class TLevels>
const auto& EntryOfLevel(const TLevels& entries, int level) {
    const auto entry = std::ranges::find(entries, level, [](const auto& each) { return each.Level; });
    if (entry == entries.end()) {
        throw InvalidOperationException(Format("The progression has no level {0}", level));
    }
    return *entry;
}

} // namespace

namespace ProgressionConstants::Tabs {

// The tab ids of the factions are the faction names themselves, so a plain comparison is enough.
// HandleSelectItem deals with the account's tab before it calls this.
Model::Faction GetFaction(const std::string& tab) {
    for (const Model::Faction faction : Model::Faction::All) {
        if (faction.Name() == tab) {
            return faction;
        }
    }
    throw NotImplementedException(Format("{0}. Can't convert faction. Tab: {1}", "ProgressionConstants.Tabs", tab));
}

} // namespace ProgressionConstants::Tabs

// Select has to come last, because it looks its tab up in the map that AddTab fills. From then on
// the screen can ask for the selected tab without a click.
void GuiControllerProgressionAccountFactionTabsComponent::CustomInit() {
    _tabsContainer = &SubModel().Container("tabs");
    AddTab(ProgressionConstants::Tabs::Vezavid, AccountProgressions::VezavidTab);
    AddTab(ProgressionConstants::Tabs::Hermit, AccountProgressions::HermitTab);
    AddTab(ProgressionConstants::Tabs::Empyreal, AccountProgressions::EmpyrealTab);
    AddTab(ProgressionConstants::Tabs::Account, AccountProgressions::AccountTab);
    Select(ProgressionConstants::Tabs::Vezavid);
}

// Sync and Select fetch these fields later by the same keys, so a field they are to write has to
// be registered here first.
void GuiControllerProgressionAccountFactionTabsComponent::AddTab(const std::string& id, const char* viewDescription) {
    const SharedModels model = ModelComponentDictionaryComponentsContainer::NewItem();
    model->Bool(FactionStateKey, id != ProgressionConstants::Tabs::Account);
    model->Text(LevelKey);
    model->Text(ProgressionCountCurrentKey);
    model->Text(ProgressionCountMaxKey);
    model->Float(ProgressKey);
    model->Bool(SelectedKey);
    model->Text("viewDescription", viewDescription);
    auto& button = RegistryInnerController(std::make_shared<GuiComponentButton>(ButtonKey, *model));
    // The id is captured by value: for the account's tab it is a temporary string, made from a
    // char pointer for this call, and a reference to it would dangle by the first click.
    _subscribeAggregator.ListenEvent(button.OnClick, [this, id] { Select(id); });
    _tabsContainer->Model.Add(id, model);
    _tabs.insert_or_assign(id, Tab{model, &button});
}

void GuiControllerProgressionAccountFactionTabsComponent::Select(const std::string& id) {
    if (_selected) {
        _selected->button->SetSelect(false);
        _selected->model->Get<ModelComponentBool>(SelectedKey).Value.Set(false);
    }
    const Tab& tab = _tabs.at(id);
    // Set before the dispatch, because the change leads through the track to HandleSelectItem,
    // which reads SelectedTabId. With the old id it would look the level up in the wrong
    // progression.
    _selectedTabId = id;
    tab.button->SetSelect(true);
    tab.model->Get<ModelComponentBool>(SelectedKey).Value.Set(true);
    _selected = tab;
    OnChangeTab.Dispatch(this, id);
}

// The account's tab gets its level only; experience and progress are written just for the
// factions. Their tabs are found by name, so a faction in Faction::All without a tab makes at()
// throw.
void GuiControllerProgressionAccountFactionTabsComponent::Sync(const Model::LumoPlayer& playerState) {
    const Model::AccountProgression& account = playerState.AccountProgression;
    _tabs.at(ProgressionConstants::Tabs::Account)
        .model->Get<ModelComponentText>(LevelKey)
        .Text.Set(ToText(account.Level() + 1));
    for (const Model::Faction faction : Model::Faction::All) {
        const Model::FactionProgression& progression = account[faction];
        const Model::FactionProgressionDescription::Entry& next =
            progression.Description().GetNextOrMax(progression.Level());
        ModelsComponentContainer& model = *_tabs.at(faction.Name()).model;
        model.Get<ModelComponentText>(LevelKey).Text.Set(ToText(progression.Level() + 1));
        // The first number is the total experience, the second the Exp of the entry that
        // GetNextOrMax gives for the current level. A total of 12500 reads 12,500. The progress
        // value comes from ProgressToNextLevel and not from these two texts.
        model.Get<ModelComponentText>(ProgressionCountCurrentKey).Text.Set(WithCommas(progression.TotalExp()));
        model.Get<ModelComponentText>(ProgressionCountMaxKey).Text.Set(WithCommas(next.Exp));
        model.Get<ModelComponentFloat>(ProgressKey).Value.Set(progression.ProgressToNextLevel());
    }
}

void GuiControllerProgressionRewardItem::CustomInit() {
    ModelsComponentContainer& model = SubModel();
    _received = &model.Bool("received");
    _levelLabel = &model.Text("levelLabel");
    _transform = &model.Registry<ModelComponentTransform>("transform");
    _nameLabel = &model.Text("nameLabel");
    _image = &model.Image("image");
    _countLabel = &model.Text("countLabel");
    model.Text("viewDescription", _viewDescription);
    // The button is given NotReceivedState by name because ChangeReceived makes it the default
    // state of a level not yet reached.
    _button = &RegistryInnerController(
        std::make_shared<GuiComponentButton>("button", model, std::vector<std::string>{NotReceivedState}));
    _subscribeAggregator.ListenEvent(_button->OnClick, [this] { OnClick.Dispatch(this, this); });
}

// Writes through the pointers set in CustomInit, so that has to have run. Name and image are
// looked up by container and thing together, and the name found is a localization key that still
// has to be translated.
void GuiControllerProgressionRewardItem::Setup(int level, const Model::RewardsContainer& rewardsContainer,
                                               const Model::RewardThing& rewardThing, bool received) {
    _level = level;
    _levelLabel->Text.Set(ToText(level + 1));
    const IProgressionViewDescription& views = *_progressionViewDescription;
    _nameLabel->Text.Set(Localization().GetTranslate(
        views.GetViewDescriptionParam<ViewTextComponent>(ParamName, &rewardsContainer, &rewardThing).text));
    _image->Img.Set(
        views.GetViewDescriptionParam<ViewImageComponent>(ParamImage, &rewardsContainer, &rewardThing).image);
    // A custom count text is optional, hence the Try form and the test for null; without one the
    // text is worked out from the thing itself.
    const auto* countKey = views.TryGetViewDescriptionParam<ViewTextComponent>(ParamCustomCountLocalization,
                                                                               &rewardsContainer, &rewardThing);
    _countLabel->Text.Set(countKey ? Localization().GetTranslate(countKey->text)
                                   : RewardThingCountResolver::GetText(Localization(), &rewardThing));
    ChangeReceived(received);
}

// The model's flag and the button's default state are two separate records of the same fact, so
// they are changed together here.
void GuiControllerProgressionRewardItem::ChangeReceived(bool isReceived) {
    _received->Value.Set(isReceived);
    _button->SetDefaultState(isReceived ? GuiComponentButton::StateNormal : NotReceivedState);
}

// Being a function static, the map is built on the first call and not at start-up, when the
// faction names used as keys might not be initialized yet. CreateItem looks the tab up with at(),
// so a new tab needs an entry here.
const std::map<std::string, std::string>& GuiControllerProgressionRewardsComponent::TabRewardItemMap() {
    static const std::map<std::string, std::string> items = {
        {ProgressionConstants::Tabs::Account, "UI/Progression/RewardWidgetMobile_Account"},
        {ProgressionConstants::Tabs::Vezavid, "UI/Progression/RewardWidgetMobile_Vezavid"},
        {ProgressionConstants::Tabs::Hermit, "UI/Progression/RewardWidgetMobile_Hermit"},
        {ProgressionConstants::Tabs::Empyreal, "UI/Progression/RewardWidgetMobile_Empyreal"},
    };
    return items;
}

void GuiControllerProgressionRewardsComponent::CustomInit() {
    ModelsComponentContainer& model = SubModel();
    _scrollerLeft = &model.Registry<ModelComponentTransform>("scrollerLeft");
    _scrollerRight = &model.Registry<ModelComponentTransform>("scrollerRight");
    _viewPortScroller = &model.Registry<ModelComponentTransform>("viewPortScroller");
    _items = &model.Container("items");
    _progressionViewDescription = Resources()
                                      .GetAsset<ProgressionViewDescription>(
                                          ProgressionConstants::AssetNameViewDescription, ResourcesContextsMap::Lobby)
                                      .Share();
}

void GuiControllerProgressionRewardsComponent::CustomUninit() {
    _subscribeAggregator.Unsubscribe();
}

// The subscriptions listen to events inside the items, so they are dropped before the item
// controllers are removed. This aggregator holds nothing but those clicks. The selected item's
// pointer is not touched here; Fill resets it.
void GuiControllerProgressionRewardsComponent::RemoveAllRewards() {
    _items->Model.Clear();
    _subscribeAggregator.Unsubscribe();
    for (GuiControllerProgressionRewardItem* item : _controllersRewardItemsList) {
        RemoveInnerController(*item);
    }
    _controllersRewardItems.clear();
    _controllersRewardItemsList.clear();
}

// The starting level has no item: nothing is reached by it.
void GuiControllerProgressionRewardsComponent::Sync(const std::string& tab, const Model::LumoPlayer& playerModel) {
    const Model::AccountProgression& account = playerModel.AccountProgression;
    std::vector<TrackLevel> levels;
    // Generic, to take the entries of the account and of a faction alike. Entries for levels 0, 1
    // and 2 give a track of 1 and 2, and an empty table gives none.
    const auto collect = [&levels](const auto& entries) {
        for (std::size_t index = 1; index < entries.size(); ++index) {
            levels.push_back({entries[index].Level, entries[index].Rewards});
        }
    };
    if (tab == ProgressionConstants::Tabs::Account) {
        collect(account.Description().Entries);
        Fill(tab, levels, account.Level());
    } else {
        const Model::FactionProgression& progression = account[Model::Faction::ValueOf(tab)];
        collect(progression.Description().Entries);
        Fill(tab, levels, progression.Level());
    }
}

void GuiControllerProgressionRewardsComponent::Fill(const std::string& tab, const std::vector<TrackLevel>& levels,
                                                    int currentLevel) {
    RemoveAllRewards();
    // The item this pointed at has just been removed, and SelectReward would otherwise call
    // ChangeSelect on it.
    _currentSelectedItem = nullptr;
    for (const TrackLevel& level : levels) {
        CreateItem(tab, level.level, level.rewards, currentLevel >= level.level);
    }
    // An item's key is its level plus one, so currentLevel + 2 is the key of the next level. At
    // level 3 the key 5 is looked for and level 4 selected. At a last level of 10 the key 12 is
    // missing and level 10 is selected; it must then have an item, or SelectReward throws.
    SelectReward(_controllersRewardItems.contains(ToText(currentLevel + 2)) ? currentLevel + 1 : currentLevel);
}

// Each item goes into the map for lookup by level, into the list for its place on the track, and
// into the model for the view. Levels must differ, as the map and the model are keyed by them.
void GuiControllerProgressionRewardsComponent::CreateItem(const std::string& tab, int level,
                                                          const Model::RewardsContainer& container, bool received) {
    const std::string key = ToText(level + 1);
    auto& item = RegistryInnerController(
        std::make_shared<GuiControllerProgressionRewardItem>(_progressionViewDescription, TabRewardItemMap().at(tab)));
    item.Setup(level, container, MainThing(container), received);
    _subscribeAggregator.ListenEvent(item.OnClick,
                                     [this](const GameEventSimpleArg<GuiControllerProgressionRewardItem*>& clicked) {
                                         SelectReward(clicked.Value->Level());
                                     });
    _controllersRewardItems.insert_or_assign(key, &item);
    _controllersRewardItemsList.push_back(&item);
    _items->Model.Add(key, item.Model().ComponentContainer.Value());
}

// Serves both clicks and the choice made by Fill. A click on the selected item clears and sets it
// again and still dispatches, so the detail panel is filled afresh.
void GuiControllerProgressionRewardsComponent::SelectReward(int level) {
    if (_currentSelectedItem) {
        _currentSelectedItem->ChangeSelect(false);
    }
    _currentSelectedItem = _controllersRewardItems.at(ToText(level + 1));
    _currentSelectedItem->ChangeSelect(true);
    OnSelectItem.Dispatch(this, level);
}

// An overlap of the screen rectangles is enough, so an item cut off at the edge counts as visible.
// Without a bound scene object or a RectTransform on either side the answer is no, and the scroll
// methods then do nothing.
bool GuiControllerProgressionRewardsComponent::IsVisible(const GuiControllerProgressionRewardItem& item) const {
    const Ref<SceneObject>& target = item.Transform().Target.Value();
    const Ref<SceneObject>& viewport = _viewPortScroller->Target.Value();
    if (!target || !viewport) {
        return false;
    }
    const auto* itemRect = target->Find<RectTransform>();
    const auto* viewportRect = viewport->Find<RectTransform>();
    return itemRect && viewportRect && itemRect->ScreenRect().Overlaps(viewportRect->ScreenRect());
}

// With the items at positions 3 to 6 visible, the target is 2. If the first item is visible it is
// its own target, because there is nothing before begin() to step to.
void GuiControllerProgressionRewardsComponent::ScrollLeftOne() {
    const auto& items = _controllersRewardItemsList;
    const auto visible = std::ranges::find_if(items, [this](const auto* item) { return IsVisible(*item); });
    if (visible == items.end()) {
        return;
    }
    const auto target = visible == items.begin() ? visible : std::prev(visible);
    _scrollerLeft->Target.Set((*target)->Transform().Target.Value());
}

// The mirror of ScrollLeftOne on reverse iterators: std::prev steps towards rbegin, which is one
// place further along the track. With position 6 the last one visible, the target is 7.
void GuiControllerProgressionRewardsComponent::ScrollRightOne() {
    const auto& items = _controllersRewardItemsList;
    const auto visible =
        std::ranges::find_if(items.rbegin(), items.rend(), [this](const auto* item) { return IsVisible(*item); });
    if (visible == items.rend()) {
        return;
    }
    const auto target = visible == items.rbegin() ? visible : std::prev(visible);
    _scrollerRight->Target.Set((*target)->Transform().Target.Value());
}

const std::map<std::string, std::string>& GuiControllerProgressionDetailRewardsComponent::MainRewardFactionItems() {
    static const std::map<std::string, std::string> items = {
        {ProgressionConstants::Tabs::Account, "UI/Progression/Detail/DetailMainReward_Account"},
        {ProgressionConstants::Tabs::Vezavid, "UI/Progression/Detail/DetailMainReward_Vezavid"},
        {ProgressionConstants::Tabs::Hermit, "UI/Progression/Detail/DetailMainReward_Hermit"},
        {ProgressionConstants::Tabs::Empyreal, "UI/Progression/Detail/DetailMainReward_Empyreal"},
    };
    return items;
}

const std::map<std::string, std::string>& GuiControllerProgressionDetailRewardsComponent::RewardListFactionItems() {
    static const std::map<std::string, std::string> items = {
        {ProgressionConstants::Tabs::Account, "UI/Progression/Detail/Item_Account"},
        {ProgressionConstants::Tabs::Vezavid, "UI/Progression/Detail/Item_Vezavid"},
        {ProgressionConstants::Tabs::Hermit, "UI/Progression/Detail/Item_Hermit"},
        {ProgressionConstants::Tabs::Empyreal, "UI/Progression/Detail/Item_Empyreal"},
    };
    return items;
}

void GuiControllerProgressionDetailRewardsComponent::CustomInit() {
    _rewardItems = &SubModel().Container("items");
    _levelComponent = &SubModel().Text("level");
    _progressionViewDescription = Resources()
                                      .GetAsset<ProgressionViewDescription>(
                                          ProgressionConstants::AssetNameViewDescription, ResourcesContextsMap::Lobby)
                                      .Share();
}

// Shows the first entry of the group only. The tab must have a view in MainRewardFactionItems, or
// at() throws.
SharedModels GuiControllerProgressionDetailRewardsComponent::MainReward(const std::string& tab,
                                                                        const Model::RewardsContainer& container,
                                                                        std::size_t group, bool received) const {
    const Model::RewardThing& thing = container.Groups.at(group).Entries.at(0).Thing;
    const IProgressionViewDescription& views = *_progressionViewDescription;
    const SharedModels model = ModelComponentDictionaryComponentsContainer::NewItem();
    model->Text("title",
                Localization().GetTranslate(
                    views.GetViewDescriptionParam<ViewTextComponent>(ParamShortDescription, &container, &thing).text));
    model->Text("description",
                Localization().GetTranslate(
                    views.GetViewDescriptionParam<ViewTextComponent>(ParamLongDescription, &container, &thing).text));
    model->Image("image", views.GetViewDescriptionParam<ViewImageComponent>(ParamImage, &container, &thing).image);
    model->Text("count", RewardThingCountResolver::GetText(Localization(), &thing));
    model->Bool("received", received);
    model->Text("viewDescription", MainRewardFactionItems().at(tab));
    return model;
}

// The number of groups decides the layout: one gives one large reward, two give two, and from
// three on the first is large and the entries of the others form a list. Groups of 1, 2 and 3
// entries make one large reward and a list of five.
void GuiControllerProgressionDetailRewardsComponent::Sync(const std::string& tab,
                                                          const Model::RewardsContainer& rewardsContainer, int level,
                                                          bool received) {
    _levelComponent->Text.Set(ToText(level + 1));
    _rewardItems->Model.Clear();
    const std::size_t groups = rewardsContainer.Groups.size();
    // Group 0 has to exist. For a level on the track, MainThing has already required a first entry
    // in it.
    _rewardItems->Model.Add("mainReward_0", MainReward(tab, rewardsContainer, 0, received));
    if (groups == 2) {
        _rewardItems->Model.Add("mainReward_1", MainReward(tab, rewardsContainer, 1, received));
    } else if (groups >= 3) {
        const SharedModels list = ModelComponentDictionaryComponentsContainer::NewItem();
        list->Text("viewDescription", AccountProgressions::DetailRewardList);
        ModelComponentDictionaryComponentsContainer& items = list->Container("items");
        // Runs on across the groups to keep the keys distinct: two entries in group 1 take 0 and
        // 1, and group 2 goes on with 2.
        int index = 0;
        for (std::size_t group = 1; group < groups; ++group) {
            for (const Model::RewardsGroup::Entry& entry : rewardsContainer.Groups[group].Entries) {
                const SharedModels item = ModelComponentDictionaryComponentsContainer::NewItem();
                item->Image("image", _progressionViewDescription
                                         ->GetViewDescriptionParam<ViewImageComponent>(ParamImage, &rewardsContainer,
                                                                                       &entry.Thing)
                                         .image);
                item->Text("count", RewardThingCountResolver::GetText(Localization(), &entry.Thing));
                item->Bool("received", received);
                item->Text("viewDescription", RewardListFactionItems().at(tab));
                items.Model.Add(ToText(index++), item);
            }
        }
        _rewardItems->Model.Add("rewardList", list);
    }
}

// The tab chosen while the tabs set themselves up needs no listener here, since UpdateState asks
// for it. The arrow buttons move the track and leave the selected level as it is.
void GuiControllerProgressionScreen::CustomInit() {
    GuiControllersComponentContainer& controllers = CreateDefaultInnerController();
    _accountFactionTabs =
        &controllers.Registry<GuiControllerProgressionAccountFactionTabsComponent>("accountFactionTabs");
    _rewardsWidget = &controllers.Registry<GuiControllerProgressionRewardsComponent>("rewardsScrollWidget");
    _detailRewardComponent =
        &controllers.Registry<GuiControllerProgressionDetailRewardsComponent>("detailRewardsWidget");
    Subscriptions().ListenEvent(_rewardsWidget->OnSelectItem,
                                [this](const GameEventSimpleArg<int>& level) { HandleSelectItem(level.Value); });
    Subscriptions().ListenEvent(_accountFactionTabs->OnChangeTab,
                                [this](const GameEventSimpleArg<std::string>& id) { HandleChangeTab(id.Value); });
    Subscriptions().ListenEvent(controllers.Registry<GuiComponentButton>("leftArrowButton").OnClick,
                                [this] { _rewardsWidget->ScrollLeftOne(); });
    Subscriptions().ListenEvent(controllers.Registry<GuiComponentButton>("rightArrowButton").OnClick,
                                [this] { _rewardsWidget->ScrollRightOne(); });
    _navigationWidget = &controllers.Registry<GuiControllerHangarNavigationWidget>("navigation");
    _navigationWidget->SetScreenName("lobby_menu_control_account_progression");
}

// The state must not be null, as it is dereferenced at once. Rebuilding the track selects a level
// anew, so one the player had clicked is not kept across an update.
void GuiControllerProgressionScreen::UpdateState(std::shared_ptr<const Model::LumoPlayer> playerState) {
    // Stored first, because the track's Sync leads to HandleSelectItem, which reads it and would
    // otherwise fill the panel from the previous state.
    _playerState = std::move(playerState);
    _rewardsWidget->Sync(_accountFactionTabs->SelectedTabId(), *_playerState);
    _accountFactionTabs->Sync(*_playerState);
}

// Without a state there is nothing to build a track from; the tabs remember the choice, and
// UpdateState picks it up.
void GuiControllerProgressionScreen::HandleChangeTab(const std::string& id) {
    if (_playerState) {
        _rewardsWidget->Sync(id, *_playerState);
    }
}

// Looks the level up in the progression's own table, not in the track. The test for a reached
// level is the one Fill uses, so panel and track agree: at level 3, level 3 is received and level
// 4 is not.
void GuiControllerProgressionScreen::HandleSelectItem(int level) {
    if (!_playerState) {
        return;
    }
    const std::string& tab = _accountFactionTabs->SelectedTabId();
    const Model::AccountProgression& account = _playerState->AccountProgression;
    if (tab == ProgressionConstants::Tabs::Account) {
        const auto& entry = EntryOfLevel(account.Description().Entries, level);
        _detailRewardComponent->Sync(tab, entry.Rewards, entry.Level, account.Level() >= entry.Level);
        return;
    }
    const Model::FactionProgression& progression = account[ProgressionConstants::Tabs::GetFaction(tab)];
    const auto& entry = EntryOfLevel(progression.Description().Entries, level);
    _detailRewardComponent->Sync(tab, entry.Rewards, entry.Level, progression.Level() >= entry.Level);
}

} // namespace Qel::Lumo::Client
