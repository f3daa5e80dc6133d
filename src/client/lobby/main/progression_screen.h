#pragma once

#include <map>

#include "client/gui/binding/button.h"
#include "client/gui/binding/model_components.h"
#include "client/gui/core/gui_controller.h"
#include "meta_model/economy/rewards_container.h"
#include "meta_model/items/faction.h"

namespace Qel::Lumo::Meta::Model {
class LumoPlayer;
}

namespace Qel::Lumo::Client {

class GuiControllerHangarNavigationWidget;
class IProgressionViewDescription;

namespace ProgressionConstants {

inline constexpr const char* AssetNameViewDescription = "progressions/account_progression_reward_config";

namespace Tabs {
inline constexpr const char* Account = "account";
inline const std::string Vezavid = Model::Faction::Vezavid.Name();
inline const std::string Hermit = Model::Faction::Hermit.Name();
inline const std::string Empyreal = Model::Faction::Empyreal.Name();

/// Throws for the account's tab and any other that is no faction's.
Model::Faction GetFaction(const std::string& tab);
} // namespace Tabs

} // namespace ProgressionConstants

/// One tab for each faction and one for the account, with the level and the experience towards the next.
class GuiControllerProgressionAccountFactionTabsComponent final : public GuiControllerSubComponent {
public:
    static constexpr const char* ButtonKey = "button";
    static constexpr const char* FactionStateKey = "factionState";
    static constexpr const char* LevelKey = "level";
    static constexpr const char* ProgressionCountCurrentKey = "progressionCountCurrent";
    static constexpr const char* ProgressionCountMaxKey = "progressionCountMax";
    static constexpr const char* ProgressKey = "progress";
    static constexpr const char* SelectedKey = "selected";

    /// Tells `OnChangeTab` even when the tab was selected already.
    void Select(const std::string& id);
    void Sync(const Model::LumoPlayer& playerState);
    const std::string& SelectedTabId() const { return _selectedTabId; }

    GameEvent<GameEventSimpleArg<std::string>> OnChangeTab;

private:
    struct Tab {
        SharedModels model;
        GuiComponentButton* button = nullptr;
    };

    void CustomInit() override;
    void CustomUninit() override { _subscribeAggregator.Unsubscribe(); }
    void AddTab(const std::string& id, const char* viewDescription);

    SubscribeAggregator _subscribeAggregator;
    std::map<std::string, Tab> _tabs;
    ModelComponentDictionaryComponentsContainer* _tabsContainer = nullptr;
    Maybe<Tab> _selected;
    std::string _selectedTabId;
};

/// One level on the track: the level, its main reward, and whether it has been reached.
class GuiControllerProgressionRewardItem final : public GuiControllerSubComponent {
public:
    static constexpr const char* NotReceivedState = "notReceived";

    GuiControllerProgressionRewardItem(std::shared_ptr<const IProgressionViewDescription> progressionViewDescription,
                                       std::string viewDescription)
        : _progressionViewDescription(std::move(progressionViewDescription)),
          _viewDescription(std::move(viewDescription)) {}

    void Setup(int level, const Model::RewardsContainer& rewardsContainer, const Model::RewardThing& rewardThing,
               bool received);
    void ChangeReceived(bool isReceived);
    void ChangeSelect(bool select) { _button->SetSelect(select); }

    /// Counted from 0.
    int Level() const { return _level; }
    void SetLevel(int level) { _level = level; }
    ModelComponentTransform& Transform() const { return *_transform; }

    GameEvent<GameEventSimpleArg<GuiControllerProgressionRewardItem*>> OnClick;

private:
    void CustomInit() override;
    void CustomUninit() override { _subscribeAggregator.Unsubscribe(); }

    std::shared_ptr<const IProgressionViewDescription> _progressionViewDescription;
    std::string _viewDescription;
    SubscribeAggregator _subscribeAggregator;
    int _level = 0;

    ModelComponentBool* _received = nullptr;
    ModelComponentText* _levelLabel = nullptr;
    ModelComponentTransform* _transform = nullptr;
    ModelComponentText* _nameLabel = nullptr;
    ModelComponentImage* _image = nullptr;
    ModelComponentText* _countLabel = nullptr;
    GuiComponentButton* _button = nullptr;
};

/// The levels of the selected progression in a row that scrolls, each with its main reward.
class GuiControllerProgressionRewardsComponent final : public GuiControllerSubComponent {
public:
    static const std::map<std::string, std::string>& TabRewardItemMap();

    /// One item of the track.
    struct TrackLevel {
        int level = 0;
        Model::RewardsContainer rewards;
    };

    /// Rebuilds the track for the tab, and selects the next level to reach.
    void Sync(const std::string& tab, const Model::LumoPlayer& playerModel);
    /// The same from the levels given, each reached up to `currentLevel`, all counted from 0.
    void Fill(const std::string& tab, const std::vector<TrackLevel>& levels, int currentLevel);
    /// Each brings the item beside the first, or the last, that can be seen into view.
    void ScrollLeftOne();
    void ScrollRightOne();
    std::size_t ItemsCount() const { return _controllersRewardItemsList.size(); }

    /// With the level counted from 0.
    GameEvent<GameEventSimpleArg<int>> OnSelectItem;

private:
    void CustomInit() override;
    void CustomUninit() override;
    void RemoveAllRewards();
    void CreateItem(const std::string& tab, int level, const Model::RewardsContainer& container, bool received);
    void SelectReward(int level);
    bool IsVisible(const GuiControllerProgressionRewardItem& item) const;

    std::map<std::string, GuiControllerProgressionRewardItem*> _controllersRewardItems;
    std::vector<GuiControllerProgressionRewardItem*> _controllersRewardItemsList;
    GuiControllerProgressionRewardItem* _currentSelectedItem = nullptr;
    SubscribeAggregator _subscribeAggregator;
    std::shared_ptr<const IProgressionViewDescription> _progressionViewDescription;

    ModelComponentDictionaryComponentsContainer* _items = nullptr;
    ModelComponentTransform* _scrollerLeft = nullptr;
    ModelComponentTransform* _scrollerRight = nullptr;
    ModelComponentTransform* _viewPortScroller = nullptr;
};

/// The rewards of the selected level: the main ones large, the rest in a list.
class GuiControllerProgressionDetailRewardsComponent final : public GuiControllerSubComponent {
public:
    static const std::map<std::string, std::string>& MainRewardFactionItems();
    static const std::map<std::string, std::string>& RewardListFactionItems();

    void Sync(const std::string& tab, const Model::RewardsContainer& rewardsContainer, int level, bool received);

private:
    void CustomInit() override;
    SharedModels MainReward(const std::string& tab, const Model::RewardsContainer& container, std::size_t group,
                            bool received) const;

    std::shared_ptr<const IProgressionViewDescription> _progressionViewDescription;
    ModelComponentDictionaryComponentsContainer* _rewardItems = nullptr;
    ModelComponentText* _levelComponent = nullptr;
};

/// The account's and each faction's progression: a tab each, the track of levels and the rewards of the selected one.
class GuiControllerProgressionScreen final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    /// Kept for every later tab and level.
    void UpdateState(std::shared_ptr<const Model::LumoPlayer> playerState);

    GuiControllerHangarNavigationWidget& NavigationWidget() const { return *_navigationWidget; }
    GuiControllerProgressionAccountFactionTabsComponent& Tabs() const { return *_accountFactionTabs; }
    GuiControllerProgressionRewardsComponent& RewardsWidget() const { return *_rewardsWidget; }
    GuiControllerProgressionDetailRewardsComponent& DetailRewards() const { return *_detailRewardComponent; }

private:
    void CustomInit() override;
    void CustomUninit() override { _playerState = nullptr; }
    void HandleChangeTab(const std::string& id);
    void HandleSelectItem(int level);

    GuiControllerProgressionAccountFactionTabsComponent* _accountFactionTabs = nullptr;
    GuiControllerProgressionRewardsComponent* _rewardsWidget = nullptr;
    GuiControllerProgressionDetailRewardsComponent* _detailRewardComponent = nullptr;
    GuiControllerHangarNavigationWidget* _navigationWidget = nullptr;
    std::shared_ptr<const Model::LumoPlayer> _playerState;
};

} // namespace Qel::Lumo::Client
