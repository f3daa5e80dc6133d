/*
 * Connects the backend's rules to the engine: command handlers go to the commands executor, and a
 * table of small functions becomes hooks that run before or after an operation. The hook before it
 * adapts the player to the current tables; those after it bring leagues, quests, offers, calendars
 * and the like up to date with what the operation did. Each function takes the context and its
 * player and leaves the work to the player's own parts.
 */
#include "backend/handlers/game_rules.h"

#include "backend/handlers/handlers.h"
#include "meta_model/economy/analytics_events.h"

namespace Qel::Lumo::Backend {

using namespace Model;

namespace {

/// Fits the player to tables that may have changed since the last operation.
void Rebalance(Context& context, LumoPlayer& player) {
    player.AccountProgression.DoReBalance(DefaultRewardsGranter::Factory(player, RewardGrantReason::Progression()));
    player.QuestsManager.DoReBalance(context.Temp);
}

void EnterLeagues(Context&, LumoPlayer& player) {
    // Tried after each operation. Its result limits the event to the time when the unlock takes
    // place.
    if (player.Leagues.Unlock()) {
        LeaguesAnalyticsEvents::TrackLeagueChanged(player);
    }
}

void UpdateQuests(Context& context, LumoPlayer& player) {
    // Gathers all that the update needs in one value, with the subscription bonus judged at the
    // same moment as the quests.
    const QuestUpdate update{
        .Now = player.Now,
        .HasSubscription = player.Subscriptions.HasAdditionalQuestsBonus(player.Now),
        .RewardsGranter = QuestGranters(player),
        .ScriptEngine = context.ScriptEngine,
        .LifecycleContext = player.QuestLifecycleContext,
        .SessionData = context.Session,
        .TempData = context.Temp,
    };
    player.QuestsManager.UpdateStates(update, player.QuestCounterContext);
}

void UpdateOffers(Context& context, LumoPlayer& player) {
    player.OffersManager.Update(player.Now, context.ScriptEngine, player.QuestLifecycleContext);
}

void UpdateCalendars(Context&, LumoPlayer& player) {
    // The days that a subscription covered count as seen, even when the player comes back after it has ended.
    const auto subscription = player.Subscriptions.GetLastSubscription();
    // Uses the last subscription, active or not. Without one, or without this bonus, the bound is
    // the earliest date, so no day counts as covered.
    const DateTime coveredUntil =
        subscription && HasContinuousWeeklyCalendar(subscription->Bonuses) ? subscription->EndAt : DateTime::MinValue();
    for (PlayerWeeklyCalendar& calendar : player.WeeklyCalendars) {
        // A calendar that the player has no access to isn't advanced at all.
        if (HasAccess(player, calendar)) {
            // A continuous calendar is covered up to now whatever the subscription. For another,
            // if the subscription ended on the 5th and the player returns on the 8th, the bound is
            // the 5th.
            calendar.Update(player.Now, calendar.Description().IsContinuous ? player.Now : coveredUntil,
                            player.Config.Value->Events);
        }
    }
}

void ReactivateRateUs(Context&, LumoPlayer& player) {
    player.RateUs.TryReactivate(player.Config.Value->RateUsSettings, player.Now);
}

void TrackRetention(Context&, LumoPlayer& player) {
    MarketingRetentionHandler::TrackSignificantRetentionDate(player);
}

// Holds a plain function pointer and a view of a literal, so the whole table can be a compile-time
// constant.
struct Hook {
    HookStage stage;
    std::string_view name;
    void (*run)(Context&, LumoPlayer&);
};

/// In the order in which they run.
constexpr Hook Hooks[] = {
    {HookStage::BeforeOperation, "Rebalance", Rebalance},
    {HookStage::AfterOperation, "EnterLeagues", EnterLeagues},
    {HookStage::AfterOperation, "UpdateQuests", UpdateQuests},
    {HookStage::AfterOperation, "UpdateOffers", UpdateOffers},
    {HookStage::AfterOperation, "UpdateCalendars", UpdateCalendars},
    {HookStage::AfterOperation, "ReactivateRateUs", ReactivateRateUs},
    {HookStage::AfterOperation, "TrackRetention", TrackRetention},
};

} // namespace

// Called with both executors to fill. Handlers is a local helper that passes registrations on to
// `commands` and is gone when this returns.
void RegisterGameRules(CommandsExecutor& commands, HooksExecutor& hooks,
                       std::shared_ptr<const TutorialSteps> tutorialSteps) {
    Handlers handlers(commands);
    AddPlayerHandlers(handlers, std::move(tutorialSteps));
    AddHangarHandlers(handlers);
    AddRewardHandlers(handlers);
    AddCheatHandlers(handlers);
    for (const Hook& hook : Hooks) {
        // Copies the function pointer, so the stored hook doesn't depend on the loop variable. The
        // player is found from the context at each run, since there is none at registration.
        hooks.RegisterHook(hook.name, hook.stage, 0, [run = hook.run](Context& context) {
            AsRefusal([&] { run(context, PlayerUtils::From(context)); });
        });
    }
}

} // namespace Qel::Lumo::Backend
