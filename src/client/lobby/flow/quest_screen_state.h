#pragma once

#include "client/core/events/subscribe_aggregator.h"
#include "client/lobby/flow/lobby_screen_state.h"
#include "client/meta/player_facade.h"
#include "client/screens/quest_tab.h"
#include "meta_model/liveops/quests/activity_reward.h"
#include "meta_model/liveops/quests/player_quest.h"

namespace Qel::Lumo::Client {

class CurrenciesViewService;
class FactionViewService;
class GuiControllerQuestRerollConfirmationPopUp;
class GuiControllerQuestsScreen;
class IDateTimeProvider;
class ILockedContentManager;
class IRewardScreensQueue;

/// The quests by tab, and what the player does with them: claims a quest or the tab's activity reward, swaps a quest
/// after asking, or follows a quest to where it is done. Reward screens show only what the server has granted. It
/// enters itself again to show the groups that were renewed. Its data is the tab to open first.
class QuestScreenState final : public BaseLobbyStateWithData<Maybe<QuestTab>> {
public:
    QuestScreenState(ApplicationContainer& app, DiContainer& lobby);

    /// Null while the state is not entered.
    GuiControllerQuestsScreen* Screen() const { return _screen.get(); }
    GuiControllerQuestRerollConfirmationPopUp* RerollConfirmationPopUp() const {
        return _rerollConfirmationPopUp.get();
    }
    /// As its "re-roll" button would, which the quest cards do not offer.
    void HandleRerollClicked(const Model::PlayerQuest& quest);

private:
    void CustomEnter() override;
    void CustomExit() override;

    Routine EnterProcess();
    std::vector<QuestTab> GetTabs() const;
    QuestTab GetStartTab(const std::vector<QuestTab>& tabs) const;
    std::vector<Model::PlayerQuest> GetQuestsTab(const QuestTab& tab, Model::QuestType questType) const;
    Maybe<Model::PlayerActivityReward> GetCurrentPlayerActivityReward(const QuestTab& tab) const;
    void OnTabClick(const QuestTab& tab);
    void InitializeTab(const QuestTab& tab);
    Routine UpdateScreenWhenGroupUpdatedProcess(TimeSpan timeLeft);
    void HandleClaimRewardClicked(const Model::PlayerQuest& quest);
    Routine ClaimQuestRewardProcess(std::string questId);
    void HandleClaimCumulativeRewardClicked();
    Routine ClaimCumulativeRewardProcess();
    void CloseRerollConfirmationPopUp();
    Routine RerollProcess();
    void HandleGoToClicked(const Model::PlayerQuest& quest);
    Model::QuestType CurrentQuestType() const;

    IPlayerManagerHighLevel& _playerManager;
    FactionViewService& _factionViewService;
    const IDateTimeProvider& _dateTimeProvider;
    IGuiManager& _guiManager;
    IRewardScreensQueue& _rewardScreensQueue;
    ILockedContentManager& _lockedContentManager;
    CurrenciesViewService& _currenciesViewService;
    SubscribeAggregator _subscriptions;
    SubscribeAggregator _rerollSubscriptions;

    std::shared_ptr<GuiControllerQuestsScreen> _screen;
    std::shared_ptr<GuiControllerQuestRerollConfirmationPopUp> _rerollConfirmationPopUp;
    Maybe<Model::PlayerQuest> _questForReroll;
    RoutineHandle _claimQuestRewardProcess;
    RoutineHandle _claimCumulativeRewardProcess;
    RoutineHandle _updateScreenProcess;
};

} // namespace Qel::Lumo::Client
