/*
 * Fills the view model of the weekly calendar screen and passes its clicks on as events.
 * `CustomInit` has to run first, because the other methods work through pointers it sets. A
 * calendar enters through `SetCalendar`, which stores it and makes its tab, and is shown by
 * `SelectCalendar`, which rebuilds the day cards from the stored data. The countdown from
 * `SetRemainingTime` is only kept until then. The stored calendars and the tab flags are two maps
 * under the same ids.
 */
#include "client/lobby/main/calendar_screen.h"

#include "client/core/localization/localization_extensions.h"
#include "client/gui/binding/button.h"
#include "client/gui/core/resources_aggregator.h"
#include "client/meta/player_queries.h"
#include "client/meta/subscription_calendar_extensions.h"
#include "client/screens/reward_screen.h"
#include "client/screens/reward_view_descriptions.h"
#include "meta_model/economy/lumo_player.h"

namespace Qel::Lumo::Client {

namespace {

// Names the screen's flag that is true while this calendar's tab is selected: the id "gold" gives
// "is_gold".
std::string TabStateId(const std::string& calendarId) {
    return "is_" + calendarId;
}

} // namespace

void GuiControllerCalendarScreen::CustomInit() {
    GuiControllersComponentContainer& buttons = CreateDefaultInnerController();
    Subscriptions().Redispatch(buttons.Registry<GuiComponentButton>("backButton").OnClick, OnBackClick);
    Subscriptions().Redispatch(buttons.Registry<GuiComponentButton>("claimButton").OnClick, OnClaimClick);
    Subscriptions().Redispatch(buttons.Registry<GuiComponentButton>("moreRewardsButton").OnClick, OnMoreRewardsClick);

    // One strip serves two sides: the view model holds it as "tabs", and the tabs controller works
    // on it through its own model. `CurrentCalendarId` relies on this when it looks for the
    // selection in the view model.
    const auto strip = std::make_shared<ComponentModelTabsContainer>();
    ViewModel().RegistryComponent("tabs", strip);
    _tabsController = CreateInnerController<GUIControllerTabsContainer>(std::make_shared<GUIModelTabsContainer>(strip));
    // Clicks and direct calls share `SelectCalendar`, which dispatches `OnTabClick` itself. A
    // handler of that event that calls `SelectCalendar` again would enter it before the cards are
    // filled.
    Subscriptions().ListenEvent(_tabsController->OnTabClick,
                                [this](const TabEventArgs& tab) { SelectCalendar(tab.Model->ID.Value()); });

    ModelsComponentContainer& model = ViewModel();
    // Plain pointers into the view model, null until this point: a setter or accessor used before
    // `CustomInit` would dereference null.
    _hasAvailableRewards = &model.Bool("hasAvailableRewards");
    _hasPrimePlus = &model.Bool("hasPrimePlus");
    _rewardsContainer = &model.Container("rewardsContainer");
    _requiredSubscriptionName = &model.Text("requiredSubscriptionName");
    _calendarDisclaimer = &model.Text("calendarDisclaimer");
    _calendarEventTimeLeft = &model.Timer("event_time_left");
    _calendarEventDuration = &model.Text("event_duration");

    _progressionViewDescription = Resources()
                                      .GetAsset<ProgressionViewDescription>(ProgressionViewDescription::AddressablePath,
                                                                            ResourcesContextsMap::Lobby)
                                      .Share();
    _raritySettings =
        Resources().GetAsset<RaritySettings>(RaritySettings::AddressablePath, ResourcesContextsMap::Lobby);

    // These four are created here but not written by this class. Like `_hasPrimePlus`, they are
    // handed out through accessors for the caller to set.
    _hasMoreThanOneReward = &model.Bool("hasMoreThanOneReward");
    _hasReward = &model.Bool("hasReward");
    _isCurrentCalendarLocked = &model.Bool("isCurrentCalendarLocked");
    _canBuyBetterCalendar = &model.Bool("canBuyBetterCalendar");
}

// Storing comes first because `TryAddTab` reads the calendar back with `at`. Cards already on
// display stay as they are until `SelectCalendar` fills them again.
void GuiControllerCalendarScreen::SetCalendar(const std::string& id, const Model::PlayerWeeklyCalendar& calendar) {
    _calendars.insert_or_assign(id, calendar);
    TryAddTab(id);
}

void GuiControllerCalendarScreen::SetRemainingTime(TimeSpan timeSpan, bool isNextRewardToday) {
    _remainingTime = timeSpan;
    _isNextRewardToday = isNextRewardToday;
}

std::string GuiControllerCalendarScreen::CurrentCalendarId() const {
    // The strip is checked first, so the controller is asked for an id only when a tab is
    // selected.
    return ViewModel().Get<ComponentModelTabsContainer>("tabs").SelectedTab.Value() ? _tabsController->SelectedTabId()
                                                                                    : std::string();
}

void GuiControllerCalendarScreen::TryAddTab(const std::string& id) {
    // A known tab keeps its name, flag and event times: everything below runs once per id, however
    // often the calendar is replaced.
    if (_tabsController->ExistTab(id)) {
        return;
    }
    GuiControllerDefaultTab& tab = _tabsController->AddDefaultTab(id);
    tab.SetName(Localization().GetTranslate(LocalizationExtensions::GetCalendarNameKey(id)));
    ModelsComponentContainer& tabModel = *tab.TabModel()->ComponentContainer;
    tabModel.Text("attentionMarkerId", id);
    // Fetched before the early returns, so a tab without an event has the timer component too.
    ModelComponentTimer& tabTimeLeft = tabModel.Timer("timeLeft");
    _tabsStates.insert_or_assign(id, &ViewModel().Bool(TabStateId(id)));

    // An event is optional. Without one, or with an id the config does not list, the duration and
    // time left are not written.
    const Maybe<std::string>& eventId = _calendars.at(id).Description().Event;
    if (!eventId) {
        return;
    }
    const Model::EventDescriptions& events = PlayerManagerExtensions::Config(*_playerManager).Events;
    const auto event = std::ranges::find(events, *eventId, &Model::EventDescription::Id);
    if (event == events.end()) {
        return;
    }
    // Measured once, at the moment the tab is added, and given to both the screen's timer and the
    // tab's own.
    const TimeSpan timeLeft = event->GetTimeLeft(_playerManager->Now());
    _calendarEventDuration->Text.Set(LocalizationExtensions::GetEventPeriod(Localization(), *event));
    _calendarEventTimeLeft->Value.Set(timeLeft);
    tabTimeLeft.Value.Set(timeLeft);
}

void GuiControllerCalendarScreen::SelectCalendar(const std::string& id) {
    // Clearing every flag before setting one keeps at most one tab marked, whichever was selected
    // before.
    for (const auto& [calendarId, isSelected] : _tabsStates) {
        isSelected->Value.Set(false);
    }
    // The id must have gone through `SetCalendar`, otherwise `at` throws `std::out_of_range`.
    _tabsStates.at(id)->Value.Set(true);
    OnTabClick.Dispatch(this, id);
    _tabsController->SelectTab(id);

    // Looked up after the dispatch, so a calendar or countdown that a listener has just replaced
    // is the one shown below.
    const Model::PlayerWeeklyCalendar& calendar = _calendars.at(id);
    bool tierKeepsMissedDays = false;
    if (const Maybe<Model::SubscriptionTier>& tier = calendar.Description().SubscriptionTier) {
        const Model::SubscriptionsCollection& subscriptions =
            PlayerManagerExtensions::Config(*_playerManager).Subscriptions;
        // The tier may be absent from the config. The name text then stays as it was, and the tier
        // counts as not keeping missed days.
        if (const Model::SubscriptionDescription* subscription = subscriptions.FindByTier(*tier)) {
            _requiredSubscriptionName->Text.Set(
                LocalizationExtensions::GetSubscriptionName(Localization(), subscription->Id));
            tierKeepsMissedDays = Model::HasContinuousWeeklyCalendar(subscription->Bonuses);
        }
    }
    FillRewards(id);

    // Either source is enough: the bonuses of the calendar's own tier, or the player's continuous
    // rewards.
    const bool keepsMissedDays = tierKeepsMissedDays || PlayerManagerExtensions::HasContinuousRewards(*_playerManager);
    std::string disclaimer =
        Localization().GetTranslate(keepsMissedDays ? "weekly_calendar_disclaimer" : "weekly_calendar_disclaimer2");
    // A locked calendar shows its disclaimer only if its own tier keeps missed days. With the
    // player's continuous rewards alone, the text chosen above is dropped again.
    if (!tierKeepsMissedDays && !SubscriptionCalendarExtensions::IsCalendarUnlocked(*_playerManager, calendar)) {
        disclaimer.clear();
    }
    _calendarDisclaimer->Text.Set(disclaimer);
}

void GuiControllerCalendarScreen::FillRewards(const std::string& calendarId) {
    const Model::PlayerWeeklyCalendar& calendar = _calendars.at(calendarId);
    const auto& entries = calendar.Description().Entries;
    // Cards are keyed by index, so the first day of any calendar has the same key. The old ones
    // must go before the new ones are added.
    _rewardsContainer->Model.Clear();
    for (int index = 0; index < static_cast<int>(entries.size()); ++index) {
        const auto card = std::make_shared<ModelsComponentContainer>();
        // The card is complete before it joins the container, so nothing bound to the container
        // meets a half-filled one.
        InitReward(*card, calendar, index);
        _rewardsContainer->Model.Add(ToText(index), card);
    }
}

// Derives a card's state from two counters, days claimed and days reached. `index` counts from
// zero and days from one; an index outside the entries makes `at` throw.
void GuiControllerCalendarScreen::InitReward(ModelsComponentContainer& card,
                                             const Model::PlayerWeeklyCalendar& calendar, int index) const {
    const auto& entries = calendar.Description().Entries;
    const Model::RewardsContainer& container = entries.at(static_cast<std::size_t>(index)).Reward;
    const int day = index + 1;
    const int claimed = calendar.ClaimedStreak();
    const int streak = calendar.Streak();
    const bool isRandom = container.ContainsRandomContent();
    const Model::RewardThings things = container.GetAllThings();
    // Null for a random or an empty reward. Otherwise it points into `things`, which must
    // therefore outlive the last use of this pointer below.
    const Model::RewardThing* firstThing = !isRandom && !things.empty() ? &things.front() : nullptr;

    namespace Params = ViewDescriptionsConstants::Parameters;
    const auto& name = _progressionViewDescription->GetViewDescriptionParam<ViewTextComponent>(Params::ParamName,
                                                                                               &container, firstThing);
    const auto& icon = _progressionViewDescription->GetViewDescriptionParam<ViewImageComponent>(Params::ParamImage,
                                                                                                &container, firstThing);
    card.Text("name", Localization().GetTranslate(name.text));
    card.Image("icon", icon.image);
    // Reached but not yet claimed. With 2 claimed and a streak of 4, days 1 and 2 are collected, 3
    // and 4 are both current, 5 is tomorrow and 6 onwards is future.
    const bool isCurrent = claimed < day && day <= streak;
    card.Bool("isCollected", claimed >= day);
    card.Bool("isCurrent", isCurrent);
    card.Bool("isTomorrow", day == streak + 1);
    // The next day joins in only when nothing is left to claim. With 4 claimed and a streak of 4
    // that is day 5; with 3 claimed it is day 4 alone.
    card.Bool("isCurrentOrNext", isCurrent || (day == streak + 1 && claimed == streak));
    card.Bool("isFuture", day > streak + 1);
    card.Text("dayText", Localization().GetTranslate("weekly_calendar_day_with_number", day));
    card.Bool("isFinal", day == static_cast<int>(entries.size()));
    card.Bool("isNextRewardToday", _isNextRewardToday);
    card.Bool("isLootBox", isRandom);
    // A random day has a colour and no amount, a fixed one an amount; the card's view binds both.
    const Maybe<Model::Rarity> rarity =
        isRandom ? PlayerManagerExtensions::GetLootBoxRarity(*_playerManager, container) : Maybe<Model::Rarity>();
    // White stands in when the day is not random or its container has no rarity.
    card.Color("lootBoxColor", rarity ? _raritySettings.Value().GetRarityColor(*rarity) : Color::White);
    card.Text("amount", isRandom ? std::string() : RewardThingCountResolver::GetText(Localization(), firstThing));
    // Every card gets the same countdown, whatever its day.
    card.Timer("timer").Value.Set(_remainingTime);
}

} // namespace Qel::Lumo::Client
