/*
 * Carries out the lobby's "Meta." console commands. Activate ties each name to a lambda: many wrap
 * a command object and pass it through Execute to the player facade without waiting, while chains
 * that need one command finished before the next run as routines on the process aggregator. The
 * two quest routines share with Activate the handles that keep a second run from starting, and
 * clear them as their last step. The level-up and reward previews send no command; they build a
 * wallet and hand it to the reward screens queue.
 */
#include "client/app/console/meta_console.h"

#include "client/core/locked_content.h"
#include "client/meta/auth_factor_manager.h"
#include "client/meta/match_making_service.h"
#include "client/meta/player_facade.h"
#include "client/meta/player_queries.h"
#include "client/meta/wallet_cache.h"
#include "client/screens/meta_tutorial.h"
#include "client/screens/reward_screens_queue.h"
#include "meta_model/commands/cheat_commands.h"
#include "meta_model/commands/hangar_commands.h"
#include "meta_model/commands/player_commands.h"
#include "meta_model/commands/reward_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "meta_model/economy/price.h"
#include "meta_model/items/upgrade_tokens.h"
#include "platform/scene/scene_world.h"
#include "platform/services/preferences.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.DeveloperConsole.MetaDeveloperConsoleContext");

constexpr int GrantAllAmount = 100000;
// Each character and weapon grant is a separate command, waited for in turn: with 5 and 10 repeats
// plus one currency and one battles count command, GrantAndUnlockAll sends 1 + 5 + 10 + 1 = 17.
constexpr int GrantAllCharactersTimes = 5;
constexpr int GrantAllWeaponsTimes = 10;
constexpr int GrantAllBattlesCount = 10;

/// The quest of that id in the player as the facade has it now.
Maybe<Model::PlayerQuest> CurrentQuest(const IPlayerManagerHighLevel& playerManager, const std::string& id) {
    // A linear search made afresh at every call, because a command may have changed the quests
    // since the caller last looked.
    for (const Model::PlayerQuest& quest : playerManager.PlayerState().QuestsManager.Quests().All()) {
        if (quest.Id() == id) {
            return quest;
        }
    }
    return {};
}

Model::RewardsGroup OneThing(Model::RewardThing thing) {
    return {1, {{1, 1, std::move(thing)}}};
}

} // namespace

// Services is a bundle of references, so the copy kept here owns nothing: what it refers to must
// outlive this context, its destructor included, since Dispose still uses the console.
MetaDeveloperConsoleContext::MetaDeveloperConsoleContext(Services services)
    : DeveloperConsoleContextBase(services.world), _services(services),
      _processAggregator(services.processes.Create()) {
    _services.developersConsole.ActivateContext(*this);
}

void MetaDeveloperConsoleContext::Dispose() {
    if (!std::exchange(_isDisposed, true)) {
        // The context leaves the console before the aggregator is shut down, because the command
        // lambdas register routines there.
        _services.developersConsole.DeactivateContext(*this);
        _processAggregator->UnInit();
    }
}

// Drops what ExecuteCommand returns, which is the thing the routines below wait on. A command sent
// this way gives its caller no word of when it ends, so a chain of dependent commands belongs in a
// routine.
void MetaDeveloperConsoleContext::Execute(Engine::AnyCommand command) {
    // The facade shows its own dialog for a refusal.
    _services.playerManager.ExecuteCommand(std::move(command));
}

// Every lambda captures this, so none may run after the context is gone; Dispose has the console
// deactivate the context for that. A lambda's parameters are the arguments that the command takes.
void MetaDeveloperConsoleContext::Activate() {
    RegistryCommand("Meta.DeletePlayer", "Delete player info and force quit app", [this] {
        _services.authFactorManager.ClearPlayerAuthFactors();
        CheatsHelper::RestartApp(World());
    });
    RegistryCommand("Meta.ClearPrefs", "Delete all player prefs", [this] {
        World().Get<Preferences>().DeleteAll();
        CheatsHelper::RestartApp(World());
    });
    RegistryCommand("Meta.GrantAndUnlockAll",
                    "Executes a bunch of cheat commands to unlock most of game things and feature",
                    [this] { _processAggregator->Register(GrantAndUnlockAll()); });
    RegistryCommand("Meta.GrantCurrency", "Grants currency to current player",
                    [this](const std::string& currency, int amount) {
                        Execute(Model::GrantCurrencyCheatCommand{{}, currency, amount});
                    });
    RegistryCommand("Meta.SetMap", "Set map for next battles",
                    [this](const std::string& mapName) { World().Get<MatchMakingServiceCheat>().Map = mapName; });
    RegistryCommand("Meta.SetGameMode", "Set game mode for next battles",
                    [this](const std::string& gameModeName) { SetGameMode(gameModeName); });
    RegistryCommand("Meta.BuyCharacter", "Buy character", [this](const std::string& characterDescriptionId) {
        Execute(Model::BuyCharacterCommand::Create(Engine::BlueprintId::ValueOf(characterDescriptionId)));
    });
    RegistryCommand("Meta.BuyWeapon", "Buy weapon", [this](const std::string& weaponDescriptionId) {
        Execute(Model::BuyWeaponCommand::Create(Engine::BlueprintId::ValueOf(weaponDescriptionId)));
    });
    RegistryCommand("Meta.FinishMetaTutor", "Instantly complete meta tutorial",
                    [this] { _services.metaTutorialController.CompleteTutorial(); });
    RegistryCommand("Meta.FinishFeatureTutor", "Instantly complete feature tutorial",
                    [this] { _services.metaTutorialController.MarkFeatureTutorialStepCompleted(FeatureTutorialStep); });
    RegistryCommand("Meta.GrantFactionExp", "Grants faction exp to current player",
                    [this](FactionType faction, int amount, bool skipLevelRewards) {
                        Execute(Model::GrantFactionExpCheatCommand::Create(FactionUtils::ToFaction(faction), amount,
                                                                           skipLevelRewards));
                    });
    RegistryCommand("Meta.GrantAllCharacters", "Grant all characters to player's inventory",
                    [this] { Execute(Model::GrantAllCharactersCheatCommand{}); });
    RegistryCommand("Meta.GrantAllWeapons", "Grant all weapons to player's inventory",
                    [this] { Execute(Model::GrantAllWeaponsCheatCommand{}); });
    RegistryCommand("Meta.GrantQuest", "Forcibly grant the quest bypassing all the rules of quests generation",
                    [this](const std::string& questId) { Execute(Model::GrantQuestCheatCommand{{}, questId}); });
    RegistryCommand("Meta.CompleteQuest", "Forcibly complete quest",
                    [this](const std::string& questId) { Execute(Model::CompleteQuestCheatCommand{{}, questId}); });
    RegistryCommand("Meta.CompleteAllQuests", "Complete all quests", [this] {
        // While the handle is set the command does nothing, so two walks of this kind don't send
        // the same completions side by side. The claiming walk has its own handle and is not held
        // back by this one.
        if (!_completeAllQuestsProcess) {
            _completeAllQuestsProcess = _processAggregator->Register(CompleteAllQuests());
        }
    });
    RegistryCommand("Meta.CompleteAndClaimAllQuests", "Complete and claim rewards for all available quests", [this] {
        if (!_completeAndClaimAllQuestsProcess) {
            _completeAndClaimAllQuestsProcess = _processAggregator->Register(CompleteAndClaimAllQuests());
        }
    });
    RegistryCommand("Meta.Unlock", "Unlock content locked by meta tutorial. Change screen after this cheat execution",
                    [this](LockableContent content) { _services.tutorialLockedContent.Unlock(content); });
    RegistryCommand("Meta.GrantCurrencyAndFactionExp", "Grant a lot of all currencies, upgrade tokens and factions exp",
                    [this](int amount, bool skipLevelRewards) {
                        Execute(Model::GrantCurrencyAndFactionExpCommand{{}, amount, skipLevelRewards});
                    });
    RegistryCommand("Meta.SetBattlesCount", "Sets count of player battles",
                    [this](int battlesCount) { Execute(Model::SetBattlesCountCommand{{}, battlesCount}); });
    RegistryCommand("Meta.ShowFactionLevelUp", "Show level up screen for faction",
                    [this](FactionType factionType, int level) { ShowFactionLevelUp(factionType, level); });
    RegistryCommand("Meta.ShowAccountLevelUp", "Show level up screen for account",
                    [this](int level) { ShowAccountLevelUp(level); });
    RegistryCommand("Meta.ShowManyRewards", "Show rewards screen with a lot of cards", [this] { ShowManyRewards(); });
    // Only these two keys go; the other preferences stay and the app isn't restarted, unlike with
    // Meta.ClearPrefs.
    RegistryCommand("Meta.RateUsClearPrefs", "Clear rate us prefs", [this] {
        auto& preferences = World().Get<Preferences>();
        preferences.DeleteKey("RateUsShowed");
        preferences.DeleteKey("BattlesCountRetryShowRateUsKey");
    });
    RegistryCommand("Meta.Leagues.ApplyMarks",
                    "Applies specified leagues marks count to player (can be positive or negative)",
                    [this](int marksToApply) { Execute(Model::LeaguesApplyMarksCheatCommand{{}, marksToApply}); });
    RegistryCommand("Meta.FinishSubscription", "Finish current subscription",
                    [this] { Execute(Model::FinishSubscriptionCheatCommand{}); });
}

Routine MetaDeveloperConsoleContext::GrantAndUnlockAll() {
    // Switched off ahead of the exp grant, which can raise levels, and left off when the routine
    // ends.
    LevelUpControllerSetup::SetDisableMessagesInCurrentSession(true);
    _services.metaTutorialController.CompleteTutorial();
    IPlayerManagerHighLevel& player = _services.playerManager;
    co_yield WaitWithRoutine(player.ExecuteCommand(Model::GrantCurrencyAndFactionExpCommand{{}, GrantAllAmount, true}));
    for (int time = 0; time < GrantAllCharactersTimes; ++time) {
        co_yield WaitWithRoutine(player.ExecuteCommand(Model::GrantAllCharactersCheatCommand{}));
    }
    for (int time = 0; time < GrantAllWeaponsTimes; ++time) {
        co_yield WaitWithRoutine(player.ExecuteCommand(Model::GrantAllWeaponsCheatCommand{}));
    }
    co_yield WaitWithRoutine(player.ExecuteCommand(Model::SetBattlesCountCommand{{}, GrantAllBattlesCount}));
}

Routine MetaDeveloperConsoleContext::CompleteAllQuests() {
    // Holding the shared player keeps the list under the loop alive and unchanged across the
    // waits, while the commands move the facade on to a newer state. A quest granted during the
    // walk is thus not visited.
    const SharedPlayer atStart = _services.playerManager.SharedPlayerState();
    for (const Model::PlayerQuest& quest : atStart->QuestsManager.Quests().All()) {
        if (quest.State() == Model::QuestState::Active) {
            co_yield WaitWithRoutine(
                _services.playerManager.ExecuteCommand(Model::CompleteQuestCheatCommand{{}, quest.Id()}));
        }
    }
    // Cleared only after the last wait. Until then the set handle makes the command do nothing and
    // IsCompletingQuests report true.
    _completeAllQuestsProcess = nullptr;
}

// A quest is claimed as it is after its completion: the player of the walk's start still has it active.
Routine MetaDeveloperConsoleContext::CompleteAndClaimAllQuests() {
    const SharedPlayer atStart = _services.playerManager.SharedPlayerState();
    for (const Model::PlayerQuest& quest : atStart->QuestsManager.Quests().All()) {
        const Model::QuestState state = quest.State();
        // An Active quest goes through both steps, a CanCollect one goes straight to the claim,
        // and a quest in another state is skipped.
        if (state != Model::QuestState::Active && state != Model::QuestState::CanCollect) {
            continue;
        }
        if (state == Model::QuestState::Active) {
            co_yield WaitWithRoutine(
                _services.playerManager.ExecuteCommand(Model::CompleteQuestCheatCommand{{}, quest.Id()}));
        }
        // Read from the facade again, since atStart would still show a just completed quest as
        // Active. The id is the link between the two states.
        const Maybe<Model::PlayerQuest> current = CurrentQuest(_services.playerManager, quest.Id());
        // A quest that is gone or that the check turns down is left alone and the walk goes on, so
        // a quest can end up completed yet unclaimed.
        if (current && PlayerManagerExtensions::CanClaimQuestBySubscription(_services.playerManager, *current)) {
            co_yield WaitWithRoutine(
                _services.playerManager.ExecuteCommand(Model::ClaimQuestRewardCommand{{}, quest.Id(), {}}));
        }
    }
    _completeAndClaimAllQuestsProcess = nullptr;
}

void MetaDeveloperConsoleContext::SetGameMode(const std::string& gameModeName) {
    // The parse serves only as a test; the string itself is stored. An unknown name is logged and
    // the mode set earlier stays in force.
    if (!Model::GameMode::TryParse(gameModeName)) {
        Log.Error("Unknown game mode: {0}", gameModeName);
        return;
    }
    World().Get<MatchMakingServiceCheat>().GameMode = gameModeName;
}

// Sends no command: the screen is a preview built from the player's progression and the rewards
// described for the level.
void MetaDeveloperConsoleContext::ShowFactionLevelUp(FactionType factionType, int level) {
    const Model::AccountProgression& progression = _services.playerManager.PlayerState().AccountProgression;
    const Model::Faction faction = FactionUtils::ToFaction(factionType);
    const Model::FactionProgression& factionProgression = progression[faction];
    // A negative level means the faction's current one: at level 7, an argument of -1 shows 7,
    // while 3 shows 3 and 0 is taken as it is.
    const int shown = level < 0 ? factionProgression.Level() : level;
    const Model::RewardsContainer& rewards = At(factionProgression.Description().Entries, shown).Rewards;
    // The span views this single container as a list of one, without copying it.
    const WalletCache wallet = WalletCache::CreateFromRewards(_services.playerManager, std::span(&rewards, 1));
    _services.rewardScreensQueue.ShowFactionLevelUp(progression, faction, shown, wallet);
}

void MetaDeveloperConsoleContext::ShowAccountLevelUp(int level) {
    const Model::AccountProgression& progression = _services.playerManager.PlayerState().AccountProgression;
    const int shown = level < 0 ? progression.Level() : level;
    const Model::RewardsContainer& rewards = At(progression.Description().Entries, shown).Rewards;
    const WalletCache wallet = WalletCache::CreateFromRewards(_services.playerManager, std::span(&rewards, 1));
    _services.rewardScreensQueue.ShowAccountLevelUp(progression, shown, wallet);
}

// Builds a made-up container of 15 groups with one thing each: seven of soft currency, one of
// hard, four of faction exp and three of upgrade tokens. Repeats stay separate groups and are not
// summed here.
void MetaDeveloperConsoleContext::ShowManyRewards() {
    using Model::Faction;
    using Model::RewardThingCurrency;
    using Model::RewardThingFactionExp;
    const auto token = [](Faction faction, Model::ProgressionType type, int amount) {
        return RewardThingCurrency{Model::UpgradeTokens::CurrencyOf(faction, type), amount};
    };
    const RewardThingCurrency soft{Model::Currencies::Soft, 1000};
    Model::RewardsContainer rewards{"test_container"};
    // Taken by value because the elements of an initializer_list are const: the loop copies each
    // one and then moves the copy into its group.
    for (Model::RewardThing thing : std::initializer_list<Model::RewardThing>{
             soft,
             RewardThingFactionExp{Faction::Vezavid, 1000},
             token(Faction::Hermit, Model::ProgressionType::Weapon, 100),
             soft,
             soft,
             token(Faction::Empyreal, Model::ProgressionType::Character, 696),
             RewardThingCurrency{Model::Currencies::Hard, 1000},
             RewardThingFactionExp{Faction::Hermit, 1000},
             soft,
             RewardThingFactionExp{Faction::Empyreal, 1000},
             soft,
             RewardThingFactionExp{Faction::Hermit, 1000},
             token(Faction::Vezavid, Model::ProgressionType::Character, 42),
             soft,
             soft,
         }) {
        rewards.Groups.push_back(OneThing(std::move(thing)));
    }
    const WalletCache wallet = WalletCache::CreateFromRewards(_services.playerManager, std::span(&rewards, 1));
    _services.rewardScreensQueue.ShowRewards(rewards, wallet);
}

} // namespace Qel::Lumo::Client
