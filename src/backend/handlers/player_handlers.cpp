/*
 * Sets up new players, records battle results and handles tutorial, rating, compensation,
 * analytics and ban commands. `InitializePlayer` runs once per player and relies on
 * `Hangar::OpenFaction` for the starting teams. `SaveGameResult` finds the player's entry in a
 * battle report, hands it to the quest counters and, depending on the kind of result, counts the
 * battle, grants faction experience and applies league marks. Battle reports are accepted only
 * from a game server, and bans only where cheats are allowed.
 */
#include "backend/handlers/handlers.h"
#include "backend/handlers/hangar.h"
#include "meta_model/commands/player_commands.h"
#include "meta_model/config/meta_setup.h"
#include "meta_model/economy/analytics_events.h"

namespace Qel::Lumo::Backend {

using namespace Model;

namespace {

/// The settings "startingCurrency.soft" and so on.
void GrantStartingCurrency(LumoPlayer& player) {
    std::vector<Currency> currencies = UpgradeTokens::AllCurrencies();
    currencies.insert(currencies.begin(), Currencies::All.begin(), Currencies::All.end());
    for (const Currency& currency : currencies) {
        const auto amount = player.Config.Value->Settings.Find("startingCurrency." + currency.Name());
        // A missing setting, a zero or a negative amount grants nothing, so only positive sums
        // reach the wallet.
        if (amount && amount->AsInt() > 0) {
            player.Wallet.Put(currency, amount->AsInt(), CurrencyMoveReason::Generic("new_player", "reward"));
        }
    }
}

void InitializePlayer(Context& context, LumoPlayer& player, const InitializePlayerCommand&) {
    // The creation date doubles as the mark that setup is done. It is set right below, so a
    // repeated command is refused instead of granting teams and currency again.
    Require(!player.CreatedAt(), "Player is already initialized");
    player.SetCreatedAtDate(player.Now);
    std::vector<Faction> factions = player.Config.Value->TypedSettings.InitialFactions;
    // The fallback to the current faction also guarantees that `factions.front()` below has an
    // element.
    if (factions.empty()) {
        factions.push_back(player.CurrentFaction());
    }
    for (const Faction faction : factions) {
        Hangar::OpenFaction(context, player, faction);
    }
    player.SetCurrentFaction(factions.front());
    GrantStartingCurrency(player);
    QuestsPlayerContextDataCompanion::SetQuestTrigger(context.Temp, QuestTrigger::PlayerCreated);
}

void TrackPlayerJoinedToGame(Context&, LumoPlayer& player, const TrackPlayerJoinedToGameCommandV1&) {
    player.SetGamesStartedCount(WrappingAdd(player.GamesStartedCount(), 1));
}

Faction FactionPlayed(const LumoPlayer& player, const QuestStatisticModel& battle) {
    const std::string& robotId = battle.characterIdFromPlayerDropTeam;
    const ItemDescription* robot =
        Text::IsBlank(robotId) ? nullptr : player.Config.Value->FindItem(BlueprintId(robotId));
    // The robot used in the battle decides which faction earns experience. A blank or unknown id,
    // a robot without a faction, or one whose faction is still locked falls back to the current
    // faction.
    const bool isOwn = robot && robot->Faction && player.AccountProgression[*robot->Faction].IsUnlocked();
    return isOwn ? *robot->Faction : player.CurrentFaction();
}

void CountBattle(LumoPlayer& player, const QuestStatisticModel& battle) {
    // A plain `+ 1` would be undefined behaviour at the largest `int`.
    const int count = WrappingAdd(player.BattlesCount(), 1);
    player.SetBattlesCount(count);
    player.Analytics.Track(MarketingEvents::MatchPlayed, Bundle(BundleSnapshot{{"count", count}}));
    // A milestone is the event name with the count appended. If the list holds the name ending in
    // 10, the tenth battle sends that event as well as the general one; a count that is not listed
    // sends only the general one.
    if (const auto milestone = Format("{0}{1}", MarketingEvents::MatchPlayed, count);
        std::ranges::count(MarketingEvents::AllEvents, milestone) > 0) {
        player.Analytics.Track(milestone, Bundle());
    }
    // The amount is fixed, so a win and a loss earn the same experience.
    player.AccountProgression.GrantExp(FactionPlayed(player, battle),
                                       player.Config.Value->TypedSettings.FactionExpForPlayedGame,
                                       DefaultRewardsGranter::Factory(player, RewardGrantReason::Progression()),
                                       player.Analytics, FactionGrantExpReason::Game());
}

void ApplyLeagueMarks(LumoPlayer& player, const QuestStatisticModel& battle) {
    const auto place = player.Leagues.GetPlayerDivision();
    if (!place) {
        return;
    }
    const LeaguesDivision& division = place->Division;
    // A draw is tested first, so it decides even if `isWinner` is set as well.
    player.Leagues.ApplyMarks(battle.isDraw     ? division.MarksPerDraw
                              : battle.isWinner ? division.MarksPerWin
                                                : division.MarksPerLose);
    // `place` still holds the marks from before `ApplyMarks`. An outcome worth 0 marks therefore
    // sends no league event.
    if (player.Leagues.GetPlayerDivision()->LeaguesMarks != place->LeaguesMarks) {
        LeaguesAnalyticsEvents::TrackLeagueChanged(player);
    }
}

/// What was not yet known when the player left.
QuestStatisticModel OutcomeOf(const QuestStatisticModel& battle) {
    // Fields not listed keep their defaults, so quests do not count the same deeds twice. A field
    // added to `QuestStatisticModel` is dropped here until it is listed.
    return {.characterIdFromPlayerDropTeam = battle.characterIdFromPlayerDropTeam,
            .playerId = battle.playerId,
            .isMvp = battle.isMvp,
            .isWinner = battle.isWinner,
            .isDraw = battle.isDraw,
            .gameResultKind = battle.gameResultKind};
}

/// A player who leaves early is reported twice. The first report counts the battle and their deeds, the second only
/// its outcome.
void SaveGameResult(Context& context, LumoPlayer& player, const SaveGameResultCommand& command) {
    // The results screen waits for this transaction, and one that changes nothing would not be stored.
    LazyBundle(player.Raw.Items(), ItemId("game_results")).Set("last", context.TransactionId.Value());
    const auto battle = std::ranges::find(command.GameStatistics, player.Id(), &QuestStatisticModel::playerId);
    // A report without an entry for this player changes nothing beyond the mark set above.
    if (battle == command.GameStatistics.end()) {
        return;
    }
    // For a player who leaves early, `EarlyResult` counts the battle but leaves the marks alone;
    // `BattleFinishedWithEarlyResult` then applies the marks without counting again. Any other
    // kind does both at once. Either way one battle is counted once and moves the marks once.
    if (battle->gameResultKind == GameResultKind::BattleFinishedWithEarlyResult) {
        player.QuestCounterContext.GameStatistic = OutcomeOf(*battle);
    } else {
        player.QuestCounterContext.GameStatistic = *battle;
        CountBattle(player, *battle);
    }
    if (battle->gameResultKind != GameResultKind::EarlyResult) {
        ApplyLeagueMarks(player, *battle);
    }
}

void MarkTutorialSteps(const TutorialSteps& known, LumoPlayer& player,
                       const TutorialStepMarkAsCompletedCommand& command) {
    // The battle tutorial tells of its end itself, once: tracked here as well, it would reach the sinks twice.
    for (const std::string& step : OrderedSet<std::string>(command.steps.begin(), command.steps.end())) {
        // Where cheats are allowed (the game hosting itself) the developer console marks steps that no content names.
        Require(MetaSetup::AllowCheats || known.Known.contains(step), "There is no such tutorial step");
        if (step == TutorialProgressManager::TutorialFinishedFlag && !MetaSetup::AllowCheats) {
            // Only its last step ends the tour, and it has steps that a player must go through.
            const auto isLeft = [&](const std::string& each) { return !player.Tutorial.IsStepFinished(each); };
            // Steps are marked one at a time, so those handled earlier in this loop already count
            // as finished here.
            Require(std::ranges::none_of(known.MetaTutorial, isLeft), "The meta tutorial has steps left");
        }
        player.Tutorial.MarkTutorialStepAsCompleted(step);
    }
}

void RateUsInc(Context&, LumoPlayer& player, const RateUsIncCommand&) {
    player.RateUs.IncShowsCount(player.BattlesCount(), player.Now);
}

void RateUsComplete(Context&, LumoPlayer& player, const RateUsCompleteCommand&) {
    player.RateUs.Complete(player.Config.Value->RateUsSettings);
}

void ConfirmCompensation(Context&, LumoPlayer& player, const ConfirmV098MigrationCompensationCommand&) {
    // Overwrites the stored value with a default one, so confirming again changes nothing more.
    V098Compensation::Set(player.Raw, {});
}

void RemoveSentEvents(Context&, LumoPlayer& player, const PlayerAnalyticsRemoveSentEventsCommand& command) {
    player.Analytics.RemoveSentEvents(command.LastSendEventId);
}

void Ban(Context&, LumoPlayer& player, const BanCommand&) {
    player.SetBanned(true);
}

void Unban(Context&, LumoPlayer& player, const UnbanCommand&) {
    player.SetBanned(false);
}

} // namespace

void AddPlayerHandlers(Handlers& handlers, std::shared_ptr<const TutorialSteps> tutorialSteps) {
    handlers.Add(InitializePlayer);
    handlers.AddFromGameServer(TrackPlayerJoinedToGame);
    handlers.AddFromGameServer(SaveGameResult);
    // The lambda shares ownership of the steps, which keeps them alive as long as the handler.
    // They are dereferenced without a check, so the pointer must not be null, and after the move
    // `tutorialSteps` is empty and of no use further down.
    handlers.AddBound<TutorialStepMarkAsCompletedCommand>(
        [steps = std::move(tutorialSteps)](Context&, LumoPlayer& player,
                                           const TutorialStepMarkAsCompletedCommand& command) {
            MarkTutorialSteps(*steps, player, command);
        });
    handlers.Add(RateUsInc);
    handlers.Add(RateUsComplete);
    handlers.Add(ConfirmCompensation);
    handlers.Add(RemoveSentEvents);
    handlers.AddPrivileged(Ban);
    handlers.AddPrivileged(Unban);
}

} // namespace Qel::Lumo::Backend
