#pragma once

#include <map>

#include "client/core/events/game_event.h"
#include "client/core/settings/view_settings.h"
#include "client/gui/binding/tabs.h"
#include "client/gui/core/gui_controller.h"
#include "meta_model/liveops/weekly_calendar.h"
#include "shared/foundation/resource_handles.h"

namespace Qel::Lumo::Client {

class IPlayerManagerHighLevel;
class IProgressionViewDescription;

/// The weekly calendars: a tab for each and a card for each day of the selected one. It only shows and reports; its
/// state decides what is claimed, which calendar comes first and when to leave.
class GuiControllerCalendarScreen final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    /// Replaces the calendar of that id, and adds its tab the first time.
    void SetCalendar(const std::string& id, const Model::PlayerWeeklyCalendar& calendar);
    /// Tells `OnTabClick` first, then fills the day cards.
    void SelectCalendar(const std::string& id);
    void SetHasAvailableRewards(bool hasAvailableRewards) { _hasAvailableRewards->Value.Set(hasAvailableRewards); }
    /// For the next filling of the cards.
    void SetRemainingTime(TimeSpan timeSpan, bool isNextRewardToday);
    /// Empty while no tab is selected.
    std::string CurrentCalendarId() const;

    ModelComponentBool& HasMoreThanOneReward() const { return *_hasMoreThanOneReward; }
    ModelComponentBool& HasReward() const { return *_hasReward; }
    ModelComponentBool& IsCurrentCalendarLocked() const { return *_isCurrentCalendarLocked; }
    ModelComponentBool& CanBuyBetterCalendar() const { return *_canBuyBetterCalendar; }
    ModelComponentBool& HasPrimePlus() const { return *_hasPrimePlus; }

    GameEvent<> OnBackClick;
    GameEvent<> OnClaimClick;
    GameEvent<> OnMoreRewardsClick;
    GameEvent<GameEventSimpleArg<std::string>> OnTabClick;

private:
    void Inject(DiContainer& container) override { container.Fill(_playerManager); }
    void CustomInit() override;

    void TryAddTab(const std::string& id);
    void FillRewards(const std::string& calendarId);
    void InitReward(ModelsComponentContainer& card, const Model::PlayerWeeklyCalendar& calendar, int index) const;

    IPlayerManagerHighLevel* _playerManager = nullptr;
    std::map<std::string, Model::PlayerWeeklyCalendar> _calendars;
    std::map<std::string, ModelComponentBool*> _tabsStates;
    TimeSpan _remainingTime;
    bool _isNextRewardToday = false;
    std::shared_ptr<const IProgressionViewDescription> _progressionViewDescription;
    ResourceRequestHandle<RaritySettings> _raritySettings;
    std::shared_ptr<GUIControllerTabsContainer> _tabsController;

    ModelComponentBool* _hasAvailableRewards = nullptr;
    ModelComponentDictionaryComponentsContainer* _rewardsContainer = nullptr;
    ModelComponentText* _requiredSubscriptionName = nullptr;
    ModelComponentText* _calendarDisclaimer = nullptr;
    ModelComponentTimer* _calendarEventTimeLeft = nullptr;
    ModelComponentText* _calendarEventDuration = nullptr;
    ModelComponentBool* _hasMoreThanOneReward = nullptr;
    ModelComponentBool* _hasReward = nullptr;
    ModelComponentBool* _isCurrentCalendarLocked = nullptr;
    ModelComponentBool* _canBuyBetterCalendar = nullptr;
    ModelComponentBool* _hasPrimePlus = nullptr;
};

} // namespace Qel::Lumo::Client
