/*
 * Gathers what happens in a battle from its server and client entities and writes the result as
 * JSON. Subscriptions count shots, hits and placed items as their entities appear, while `Record`,
 * called after each frame, polls the rest and compares it with what the frame before left behind.
 * Both feed the same per-player entries, keyed by the owner's id, and a second map of known actors
 * decides which of them are listed. Recording needs live contexts, but `Players` and
 * `RecordMatchTo` read only the recorder's own members, so they still work once the battle is
 * gone.
 */
#include "battle_report.h"

#include "base/fields.h"
#include "base/files.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/abilities/ability_components.h"
#include "shared/abilities/activation_components.h"
#include "shared/damage/hit_components.h"
#include "shared/entities/core_components.h"
#include "shared/physics/transform_components.h"
#include "shared/players/player_components.h"
#include "shared/rules/beacon_components.h"
#include "shared/rules/game_components.h"
#include "shared/rules/statistic_components.h"
#include "shared/teams/ai_companion.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo {

using namespace Shared;

void PlayerReport::Describe(Fields& fields) {
    fields("name", name);
    fields("team", team);
    fields("actor", actor);
    fields("bot", bot);
    fields("local", local);
    fields("online", online);
    fields("run_here", runHere);
    fields("distance", distance);
    fields("shots", shots);
    fields("hits", hits);
    fields("damage", damage);
    fields("kills", kills);
    fields("deaths", deaths);
    fields("captures", captures);
    fields("abilities_used", abilitiesUsed);
    fields("items_deployed", itemsDeployed);
}

void RobotReport::Describe(Fields& fields) {
    fields("spawns", spawns);
    fields("abilities_used", abilitiesUsed);
}

void MapEventsReport::Describe(Fields& fields) {
    fields("boss_activations", bossActivations);
    fields("objects_destroyed", objectsDestroyed);
    fields("damage_zones", damageZones);
}

void BattleReport::Describe(Fields& fields) {
    fields("finished", finished);
    fields("winner", winner);
    fields("simulated_seconds", simulatedSeconds);
    fields("errors_logged", errorsLogged);
    fields("warnings_logged", warningsLogged);
    fields("frame_ms_mean", frameMsMean);
    fields("frame_ms_p99", frameMsP99);
    fields("frame_ms_max", frameMsMax);
    fields("frame_cpu_ms_mean", frameCpuMsMean);
    fields("frame_cpu_ms_p99", frameCpuMsP99);
    fields("room_cpu_ms_mean", roomCpuMsMean);
    fields("room_cpu_ms_p99", roomCpuMsP99);
    fields("picture_ms_mean", pictureMsMean);
    fields("draw_calls_max", drawCallsMax);
    fields("picture_thread_ms_mean", pictureThreadMsMean);
    fields("picture_processor_ms_mean", pictureProcessorMsMean);
    fields("gpu_ms_mean", gpuMsMean);
    fields("frames_per_second", framesPerSecond);
    fields("peak_rss_mb", peakRssMb);
    fields("view_templates_held_max", viewTemplatesHeldMax);
    fields("view_templates_held", viewTemplatesHeld);
    fields("bytes_sent", bytesSent);
    fields("bytes_received", bytesReceived);
    fields("experience_gained", experienceGained);
    fields("score_a", scoreA);
    fields("score_b", scoreB);
    fields("beacons_taken", beaconsTaken);
    // The last three hold types that have a `Describe` of their own, so a field added there needs
    // no change here.
    fields("players", players);
    fields("robots", robots);
    fields("events", events);
}

// The JSON is complete before the file is touched, so a failure while making it leaves an earlier
// report as it was.
void BattleReport::Save(const std::filesystem::path& file) const {
    Files::WriteAtomically(file, ToJson(*this, {}));
}

// The groups are held by reference and the handlers below capture `this`, so the contexts must
// outlive the recording and the recorder must stay at its address. The subscriptions are declared
// last and so are destroyed before the maps that their handlers write to.
PlayersRecorder::PlayersRecorder(Contexts& contexts)
    : _contexts(contexts),
      _abilities(contexts.server().GetGroup(ServerMatcher::AllOf(ServerMatcher::Activation, ServerMatcher::OwnerId))),
      _actorEntities(contexts.server().GetGroup(
          ServerMatcher::AllOf(ServerMatcher::Actor, ServerMatcher::PlayerName, ServerMatcher::Team))),
      _robotsSpawned(
          contexts.server().GetGroup(ServerMatcher::AllOf(ServerMatcher::Character, ServerMatcher::EntityIdentity))),
      _robotsDriven(contexts.client().GetGroup(
          ClientMatcher::AllOf(ClientMatcher::Character, ClientMatcher::Position, ClientMatcher::OwnerId))),
      _beacons(
          contexts.server().GetGroup(ServerMatcher::AllOf(ServerMatcher::BeaconState, ServerMatcher::EntityIdentity))),
      _bosses(
          contexts.server().GetGroup(ServerMatcher::AllOf(ServerMatcher::BossActive, ServerMatcher::EntityIdentity))),
      _deadObjects(contexts.server().GetGroup(
          ServerMatcher::AllOf(ServerMatcher::DestructibleObject, ServerMatcher::Dead, ServerMatcher::EntityIdentity))),
      _zones(contexts.client().GetGroup(ClientMatcher::DamageZoneDescription)) {
    _onHit = contexts.client().GetGroup(ClientMatcher::Hit).OnEntityAdded().Subscribe([this](const ClientEntity& hit) {
        RecordHit(hit);
    });
    auto& projectiles =
        contexts.client().GetGroup(ClientMatcher::AllOf(ClientMatcher::Projectile, ClientMatcher::OwnerId));
    // The owner may not have been seen by `RecordActor` yet: the entry is then created with empty
    // names, keeps its count and is filled in later.
    _onShot = projectiles.OnEntityAdded().Subscribe(
        [this](const ClientEntity& projectile) { ++_players[projectile.ownerId().Value].shots; });
    auto& items = contexts.server().GetGroup(ServerMatcher::AllOf(ServerMatcher::DropItem, ServerMatcher::OwnerId));
    _onItem = items.OnEntityAdded().Subscribe(
        [this](const ServerEntity& item) { ++_players[item.ownerId().Value].itemsDeployed; });
}

void PlayersRecorder::Record() {
    for (const ServerEntity& ability : _abilities) {
        const std::uint32_t number = ability.activation().activationNumber;
        // Counts changes of the number, not its value. An ability seen for the first time starts
        // from 0, so the numbers 0, 1, 1, 3 in four frames count as two activations: a jump within
        // one frame adds only one.
        if (std::exchange(_lastActivations[ability.entityIdentity().value], number) != number) {
            ++_players[ability.ownerId().Value].abilitiesUsed;
            // Activations without an ability component count for their owner alone, as they name
            // no robot.
            if (ability.hasAbility()) {
                ++_robots[ability.ability().characterId.Value()].abilitiesUsed;
            }
        }
    }
    for (const ServerEntity& actor : _actorEntities) {
        RecordActor(actor);
    }
    for (const ServerEntity& robot : _robotsSpawned) {
        // `insert` succeeds once for each identity, so a robot that stays for many frames is one
        // spawn, and one with a new identity is another.
        if (_seenRobots.insert(robot.entityIdentity().value).second) {
            ++_robots[robot.character().id.Value()].spawns;
        }
    }
    for (const ClientEntity& robot : _robotsDriven) {
        const Vector3 position = robot.position().value;
        // A robot's first sighting stores its present position, which adds a distance of 0. After
        // that each frame adds the straight line from the last one: positions 0, 3 and 7 along an
        // axis give 0 + 3 + 4 = 7.
        Vector3& last = _lastPositions.try_emplace(robot.entityIdentity().value, position).first->second;
        _players[robot.ownerId().Value].distance += Distance(std::exchange(last, position), position);
    }
    RecordBeacons();
    RecordMapEvents();
    RecordScores();
}

// Read while the battle's contexts live: a battle that the game leaves by itself, as the tutorial's does, takes them
// with it before the report is written.
void PlayersRecorder::RecordScores() {
    // Without a game entity, or in a mode with neither state, the scores keep their last values.
    const ServerEntity* game = _contexts.server().gameEntity();
    if (game != nullptr && game->hasTdmGameState()) {
        _scoreA = game->tdmGameState().teamAPoints;
        _scoreB = game->tdmGameState().teamBPoints;
    } else if (game != nullptr && game->hasBeaconRushGameState()) {
        _scoreA = RoundToInt(game->beaconRushGameState().teamAPoints);
        _scoreB = RoundToInt(game->beaconRushGameState().teamBPoints);
    }
}

void PlayersRecorder::RecordBeacons() {
    for (const ServerEntity& beacon : _beacons) {
        const Maybe<Team> owner = beacon.beaconState().owner;
        // A beacon without an owner leaves its last holder in place, so losing it and retaking it
        // by the same team is no change of hands.
        if (!owner) {
            continue;
        }
        // The first holder is only noted, not counted. Owners A, none, A, B in turn give one
        // taking, at B.
        const auto [holder, isFirstSeen] = _lastHolders.try_emplace(beacon.entityIdentity().value, *owner);
        if (!isFirstSeen && std::exchange(holder->second, *owner) != *owner) {
            ++_beaconsTaken;
        }
    }
}

void PlayersRecorder::RecordMapEvents() {
    // This set is rebuilt from nothing each frame, so a boss that leaves the group is forgotten
    // and counts again when it returns: present, present, absent, present makes two activations.
    _bossesNow.clear();
    for (const ServerEntity& boss : _bosses) {
        if (!_activeBosses.contains(boss.entityIdentity().value)) {
            ++_bossActivations;
        }
        _bossesNow.insert(boss.entityIdentity().value);
    }
    std::swap(_activeBosses, _bossesNow);
    // Dead objects stay in their group over many frames; the set counts each identity once and
    // keeps it after the entity has gone.
    for (const ServerEntity& object : _deadObjects) {
        _destroyedObjects.insert(object.entityIdentity().value);
    }
    // Zones are laid by the clients, each on an entity of its own.
    for (const ClientEntity& zone : _zones) {
        _damageZones.insert(zone.CreationIndex());
    }
}

// Assigns rather than adds, so calling it again is harmless. It leaves `report.players` alone,
// which `Players` supplies.
void PlayersRecorder::RecordMatchTo(BattleReport& report) const {
    report.robots = _robots;
    report.scoreA = _scoreA;
    report.scoreB = _scoreB;
    report.beaconsTaken = _beaconsTaken;
    report.events = {.bossActivations = _bossActivations,
                     .objectsDestroyed = static_cast<int>(_destroyedObjects.size()),
                     .damageZones = static_cast<int>(_damageZones.size())};
}

void PlayersRecorder::RecordHit(const ClientEntity& hit) {
    const ClientEntity* source = _contexts.client().FindEntity(hit.hit().sourceId);
    // A hit counts only if it has a target and its source can still be found with an owner to
    // credit.
    if (hit.hit().targetId && source != nullptr && source->hasOwnerId()) {
        ++_players[source->ownerId().Value].hits;
    }
}

void PlayersRecorder::RecordActor(const ServerEntity& actor) {
    // The empty `type_identity` argument only carries the component's type. An actor without that
    // component counts as 0.
    const auto totalOf = [&actor]<class Statistic>(std::type_identity<Statistic>) {
        return actor.Has<Statistic>() ? static_cast<int>(actor.Get<Statistic>().total) : 0;
    };
    const RukActorId id = actor.actor().ActorId;
    const RukActorId localId = _contexts.client().localPlayer().Id;
    // The map keeps its entries in place, so this reference stays valid throughout.
    PlayerReport& player = _players[id];
    // The team and the name are spelt out only when they change.
    const Team team = actor.team().value;
    // A new entry already holds the current team, so the comparison alone would find no change and
    // the first name would never be written; `isNew` covers that.
    if (const auto [known, isNew] = _actors.try_emplace(id, team);
        isNew || std::exchange(known->second, team) != team) {
        player.team = team.Name();
    }
    player.actor = id.Value();
    player.bot = actor.hasBot();
    player.local = id == localId;
    // A new player's name is made up afresh, whatever the seed.
    if (const std::string_view name = player.local ? std::string_view("You") : actor.playerName().name;
        player.name != name) {
        player.name = name;
    }
    // These follow the latest frame, and an actor that leaves the group keeps its last values. The
    // statistics below are running totals, so they are assigned, unlike the counts that the
    // handlers add up.
    player.online = actor.isOnline();
    player.runHere = AiCompanion::ControlledBy(actor, localId);
    player.damage = totalOf(std::type_identity<TotalDamageStatisticComponent>());
    player.kills = totalOf(std::type_identity<KillsComponent>());
    player.deaths = totalOf(std::type_identity<DeathsComponent>());
    player.captures = totalOf(std::type_identity<BeaconCapturedStatisticComponent>());
}

// Returns copies in the order of the actor ids, leaving out owners that never appeared as actors.
std::vector<PlayerReport> PlayersRecorder::Players() const {
    std::vector<PlayerReport> players;
    for (const auto& [id, player] : _players) {
        if (_actors.contains(id)) {
            players.push_back(player);
        }
    }
    return players;
}

} // namespace Qel::Lumo
