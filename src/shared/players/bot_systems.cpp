/*
 * Runs bots on the server: it spawns their robots, serves the request for a custom bot and picks
 * which bot hunts players. The spawn system walks the bots without a character each time it
 * executes, chooses a drop team member and a spawn point at random, and then applies the
 * predefined drop team's behaviour and health. That step adds the AiAssignBehaviour component,
 * which the hunter system later needs to find a bot and rewrite its behaviour. The hunter system
 * wakes on spawns, deaths and changes of the robot count.
 */
#include "shared/players/bot_systems.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/meta_context.h"
#include "ecs_world/server_context.h"
#include "meta_model/config/collections.h"
#include "meta_model/config/lumo_game_config.h"
#include "shared/bots/ai_components.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/replication_utils.h"
#include "shared/foundation/log.h"
#include "shared/loadout/cooldown.h"
#include "shared/loadout/weapon_spawn_request.h"
#include "shared/physics/transform_components.h"
#include "shared/players/actors_manager.h"
#include "shared/rules/beacon_components.h"
#include "shared/simulation/ai_brains.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Systems.Server.ServerSpawnBotCharacterSystem");

// The list must not be empty, since the index is drawn below its size. The result refers into the
// list, so a caller with a local list has to copy the value out, as ResolveSpawnPoint does by
// returning an integer.
template <class T>
const T& PickOne(Random& random, const std::vector<T>& list) {
    return list[random.Next(static_cast<int>(list.size()))];
}

// Takes the first match in the group's own order and gives null when nothing matches, so callers
// can test a pointer instead of an iterator.
ServerEntity* FindFirst(const auto& entities, auto test) {
    const auto found = std::ranges::find_if(entities, test);
    return found != entities.end() ? &*found : nullptr;
}

// Writes into the component in place, so the character must already have AiAssignBehaviour.
// ApplyBotModifications adds it first, and the hunter system takes its characters from a group
// that requires it.
void SetBehaviour(ServerEntity& character, const std::string& behaviour) {
    character.aiAssignBehaviour().behaviour = behaviour;
    Log.Debug("Bot behavior resolved (actor_id={0},actor_team={1},entity_id={2},behaviour={3})",
              character.ownerId().Value, character.team().value, character.entityIdentity().value, behaviour);
}

// Reads the chances from the settings as a list, where the position is the number of robots a team
// is short of five. An exception on the way drops the partly built list and leads to the defaults,
// as does a missing setting.
std::vector<int> GetAssignHunterProbabilities(const Model::LumoGameConfig& gameConfig) {
    try {
        if (const auto setting = gameConfig.Settings.Find(Engine::BundleKey("bot_hunter_probability"))) {
            std::vector<int> probabilities;
            // A list of one is a number to the table.
            for (const std::string& piece :
                 Model::SplitList(setting->TryGetAsString().GetOrElse([&] { return ToText(setting->AsInt()); }))) {
                probabilities.push_back(*ToMaybe(Text::TryParseInt(piece)));
            }
            return probabilities;
        }
    } catch (const std::exception&) {
        Log.Error(std::current_exception(),
                  "Unexpected error on get bot-hunter probabilities. Default value will used.");
    }
    // With these defaults a full team of five has a chance of 6, a team of three has 25 and the
    // last robot has 100.
    return {6, 12, 25, 50, 100};
}

} // namespace

// A bot leaves the spawner group while it has a SpawnedCharacter and comes back once that
// component is gone, which is what makes it respawn. AiPreventAutoSpawnOnServer keeps a bot out
// altogether.
ServerSpawnBotCharacterSystem::ServerSpawnBotCharacterSystem(const SpawnServices& services)
    : _services(services),
      _botSpawners(services.contexts.server().GetGroup(
          ServerMatcher::AllOf(ServerMatcher::Actor, ServerMatcher::AiBrain, ServerMatcher::BotCharacterSpawner)
              .NoneOf(ServerMatcher::SpawnedCharacter, ServerMatcher::AiPreventAutoSpawnOnServer))),
      _beacons(services.contexts.server().GetGroup(ServerMatcher::BeaconState)) {}

void ServerSpawnBotCharacterSystem::Execute() {
    // A robot is built from the descriptions and blueprints that the first client uploads.
    if (_services.contexts.meta().Count() == 0 || _services.contexts.client().Count() == 0) {
        return;
    }
    for (ServerEntity& bot : _botSpawners) {
        SpawnBot({bot, _services.contexts});
    }
}

// The checks run from the bot's remaining robots to its usable members to the cooldown, and a
// failed one just leaves the bot for the next execution. No state is kept between attempts, so the
// random member and spawn point are drawn anew each time.
void ServerSpawnBotCharacterSystem::SpawnBot(SrvActor actor) {
    if (actor.AvailableMechCount() == 0) {
        return;
    }
    // Members first: a bot with none has nothing to drop, and so needs no drop team either.
    std::vector<ServerEntity*> members = actor.GetDropTeamMembers();
    std::erase_if(members, [](const ServerEntity* member) { return member->isDropTeamSlotBlocked(); });
    if (members.empty() || IsDropTeamUnderCooldown(actor)) {
        return;
    }
    const ServerEntity& member = *PickOne(_random, members);
    const ServerEntity& bot = actor.Entity();
    // A spawn can yield null; the modifications need a character to write to and are skipped then.
    if (ServerEntity* character = ServerSpawnUtils::SpawnNewCharacter(
            _services, actor, CharacterSpawn::Of(member, ResolveSpawnPoint(bot), bot.aiBrain().ownerId))) {
        ApplyBotModifications(bot, *character);
    }
}

// Looks for the drop team among the entities the actor owns. A missing one is logged and reported
// as a cooldown, which holds the spawn back and also keeps the null pointer from being
// dereferenced.
bool ServerSpawnBotCharacterSystem::IsDropTeamUnderCooldown(SrvActor actor) const {
    const ServerEntity* dropTeam = FindFirst(_services.contexts.server().GetEntitiesWithOwnerId(actor.GetActorId()),
                                             [](const ServerEntity& owned) { return owned.isDropTeam(); });
    if (dropTeam == nullptr) {
        Log.Error("Drop team not found (actor_id={0})", actor.GetActorId());
    }
    return dropTeam == nullptr || Cooldown::HasCooldown(*dropTeam);
}

// The team base is a candidate from the start, so the list is never empty when PickOne draws from
// it. Each beacon the team owns adds one entry: with two beacons the base is one of three choices.
std::uint32_t ServerSpawnBotCharacterSystem::ResolveSpawnPoint(const ServerEntity& actor) {
    std::vector<std::uint32_t> candidates{SpawnPointComponent::TeamBaseBeaconId};
    for (const ServerEntity& beacon : _beacons) {
        if (beacon.beaconState().owner == actor.team().value) {
            candidates.push_back(beacon.beacon().id);
        }
    }
    return PickOne(_random, candidates);
}

// The empty behaviour component is added and replicated before the drop team is looked at, so a
// bot without a drop team name still has it and can be made a hunter later. Such a bot keeps the
// health it was spawned with.
void ServerSpawnBotCharacterSystem::ApplyBotModifications(const ServerEntity& actor, ServerEntity& character) {
    if (!actor.hasBot()) {
        Log.Error("Actor without bot component.");
        return;
    }
    character.AddAiAssignBehaviour({});
    ReplicationUtils::AddReplication<AiAssignBehaviourComponent>(character, ReplicationKind::Public);
    if (!actor.bot().dropTeamName) {
        return;
    }

    const Model::PredefinedDropTeam& dropTeam = _services.gameConfig.PredefinedDropTeams.at(*actor.bot().dropTeamName);
    if (!dropTeam.BotBehaviours.empty()) {
        SetBehaviour(character, PickOne(_random, dropTeam.BotBehaviours));
    }
    if (dropTeam.BotHealthModifier) {
        // The product is computed in floating point and clamped to the unsigned range on the way
        // back: 20000 with a modifier of 1.5 gives 30000. Maximum and current health get the same
        // value, so the robot starts undamaged.
        const auto hitPoints = SaturatingCast<std::uint32_t>(static_cast<float>(character.maxHealth().value) *
                                                             *dropTeam.BotHealthModifier);
        character.ReplaceMaxHealth({hitPoints});
        character.ReplaceHealth({hitPoints});
    }
}

// Neither the sender nor the peer plays a part; the request alone describes the bot. The actor is
// made without a drop team name, and the character is spawned straight from the request rather
// than from a drop team member.
void ServerCheatSpawnBotCharacterSystem::Handle(const PlayerId&, const std::shared_ptr<INetworkPeer>&,
                                                const CheatSpawnBotRequest& request) {
    const SrvActor actor = _actorsManager.CreateBotActor(Team(request.BotTeam), {});
    if (!request.Name.empty()) {
        actor.Entity().AddPlayerName({request.Name});
    }
    // With nobody online, the bot is its own brain until somebody takes it over.
    const RukActorId brain = _aiBrainResolver.ResolverAiBrain().GetOrElse(actor.GetActorId());
    actor.Entity().AddAiBrain({brain});

    // A request without a position puts the robot at the origin.
    const CharacterSpawn spawn{
        .character = {Engine::BlueprintId::ValueOf(request.Character.Id), request.Character.Level, {}},
        .point = ResolvedSpawnPoint{request.CharacterPosition.GetOrElse(Vector3::Zero), Vector3::Zero},
        .brain = brain};
    if (const ServerEntity* character = ServerSpawnUtils::SpawnNewCharacter(_services, actor, spawn)) {
        // Weapons can be requested only once the character exists, because each request names its
        // entity as the parent. When the spawn fails, no weapon is asked for.
        for (const Messages::CharacterWeapon& weapon : request.CharacterWeapon) {
            WeaponSpawnRequest::RequestWeaponSpawn(_services.contexts, character->entityIdentity().value,
                                                   Model::SlotNumber::ValueOf(static_cast<int>(weapon.Slot)),
                                                   Engine::BlueprintId::ValueOf(weapon.Id), weapon.Level, {});
        }
    }
}

// Robot counts are watched besides spawns and deaths because a player is worth hunting only while
// robots remain. Only live bots with a position can become hunters, while the live characters,
// which set the chance, include those of players.
ServerAssignPlayerHunterBehaviourSystem::ServerAssignPlayerHunterBehaviourSystem(
    Contexts& contexts, const Model::LumoGameConfig& gameConfig)
    : ReactiveSystem(contexts.server(), {ServerMatcher::Character.Added(), ServerMatcher::Dead.Added(),
                                         ServerMatcher::MechCount.AddedOrRemoved()}),
      _contexts(contexts),
      _players(contexts.server().GetGroup(
          ServerMatcher::AllOf(ServerMatcher::Actor, ServerMatcher::Team).NoneOf(ServerMatcher::Bot))),
      _aiCharacters(contexts.server().GetGroup(
          ServerMatcher::AllOf(ServerMatcher::AiAssignBehaviour, ServerMatcher::Team, ServerMatcher::Position)
              .NoneOf(ServerMatcher::Dead))),
      _liveCharacters(contexts.server().GetGroup(
          ServerMatcher::AllOf(ServerMatcher::Character, ServerMatcher::Team).NoneOf(ServerMatcher::Dead))),
      _probabilities(GetAssignHunterProbabilities(gameConfig)) {}

// The batch serves only as a wake-up call: both the prey and the current hunter are looked up
// afresh for each team, so it does not matter which entity changed.
void ServerAssignPlayerHunterBehaviourSystem::React(EntityBatch<ServerEntity>) {
    for (const Team team : Team::PlayerTeamList) {
        ResolvePlayerHunter(team);
    }
}

// Keeps a team at one hunter at most per decision. The prey is the first player of another team
// who still has robots, and the hunter is the first live bot of this team with the hunter
// behaviour.
void ServerAssignPlayerHunterBehaviourSystem::ResolvePlayerHunter(Team team) {
    ServerEntity* prey = FindFirst(_players, [&](ServerEntity& player) {
        return player.team().value != team && SrvActor(player, _contexts).AvailableMechCount() != 0;
    });
    ServerEntity* hunter = FindFirst(_aiCharacters, [&](const ServerEntity& bot) {
        return bot.team().value == team &&
               Text::EqualsIgnoreCase(bot.aiAssignBehaviour().behaviour.GetOrElse(""), PlayerHunterPredefinedBehavior);
    });

    // Without prey the hunter goes back to the default behaviour. With prey and no hunter the dice
    // decide, and a failed roll is simply repeated at the next triggering change. A hunter that
    // still has prey is left alone.
    if (prey == nullptr && hunter != nullptr) {
        SetBehaviour(*hunter, DefaultBotPredefinedBehavior);
    } else if (prey != nullptr && hunter == nullptr && IsHunterShouldBeAssigned(team)) {
        if (ServerEntity* chosen = ChooseHunter(team, {*prey, _contexts})) {
            SetBehaviour(*chosen, PlayerHunterPredefinedBehavior);
        }
    }
}

bool ServerAssignPlayerHunterBehaviourSystem::IsHunterShouldBeAssigned(Team team) {
    constexpr int FullTeam = 5;
    const auto live = std::ranges::count_if(
        _liveCharacters, [&](const ServerEntity& character) { return character.team().value == team; });
    // These limits keep the index below valid: six live robots would give -1, and an empty table
    // would make the upper bound -1.
    if (live == 0 || live > FullTeam || _probabilities.empty()) {
        return false;
    }
    // Three live robots give index 2, so 25 by default. A configured list may be shorter than
    // five: with two entries a single live robot asks for index 4 and gets the last entry, index
    // 1.
    return _random.Next(0, 99) < _probabilities[std::min(FullTeam - live, std::ssize(_probabilities) - 1)];
}

// Squared distances order the bots just as real ones would, without a square root. When the
// player's robot is absent, dead or has no position, every distance is 0 and the strict comparison
// keeps the first bot of the team.
ServerEntity* ServerAssignPlayerHunterBehaviourSystem::ChooseHunter(Team team, SrvActor player) const {
    const ServerEntity* robot = player.GetSpawnedCharacter();
    const bool isOnField = robot != nullptr && robot->hasPosition() && !robot->hasDead();
    const auto remoteness = [&](const ServerEntity& bot) {
        return isOnField ? DistanceSquared(bot.position().value, robot->position().value) : 0;
    };

    ServerEntity* farthest = nullptr;
    for (ServerEntity& bot : _aiCharacters) {
        if (bot.team().value == team && (farthest == nullptr || remoteness(bot) > remoteness(*farthest))) {
            farthest = &bot;
        }
    }
    return farthest;
}

} // namespace Qel::Lumo::Shared
