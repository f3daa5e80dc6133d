/*
 * Puts one turret boss into the battle, wakes it, pays teams for hurting and killing it, and marks
 * the robots its weapons aim at. A meta entity describes the boss; the spawn system writes the
 * league's balance into it and creates a server entity whose MetaRef holds the same id, by which
 * the activation, death and reward code gets from one to the other. Components on the boss carry
 * its progress: BossActive once its time has come, then Dead and BossDeathStateServer. Segments
 * are paid from damage events, the kill from the Dead component.
 */
#include "shared/rules/turret_boss.h"

#include "base/exceptions.h"
#include "base/format.h"
#include "base/text.h"
#include "ecs_world/contexts.h"
#include "ecs_world/events_context.h"
#include "ecs_world/meta_context.h"
#include "ecs_world/reactive_system.h"
#include "ecs_world/server_context.h"
#include "meta_model/config/lumo_game_config.h"
#include "shared/bots/ai_components.h"
#include "shared/bots/visibility_components.h"
#include "shared/damage/boss_components.h"
#include "shared/damage/damage_components.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/replication_utils.h"
#include "shared/foundation/log.h"
#include "shared/netcode/gameplay_messages.h"
#include "shared/netcode/srv_network_service.h"
#include "shared/physics/transform_components.h"
#include "shared/players/lifecycle_components.h"
#include "shared/players/meta_components.h"
#include "shared/players/player_components.h"
#include "shared/rules/beacon_components.h"
#include "shared/rules/beacons.h"
#include "shared/services/time_components.h"
#include "shared/services/time_systems.h"
#include "shared/simulation/ai_brains.h"
#include "shared/teams/game_utils.h"
#include "shared/views/view_components.h"
#include "shared/weapons/aim_components.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Bosses.BigTurretBoss.BigTurretBossServerSpawnSystem");
const Logger DeathLog("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Bosses.BigTurretBoss.BossDeathServerSystem");

// Runs AddReplication once per listed record, left to right. A component added to the boss but
// left out of the list at the call is not registered here.
template <class... Records>
void Publish(ServerEntity& entity) {
    (ReplicationUtils::AddReplication<Records>(entity, ReplicationKind::Public), ...);
}

// Takes the first meta entity with BigTurretBoss, so the code counts on one description per
// battle. Null when there is none, which the callers take as a battle without a boss.
const MetaEntity* FindBossDescription(Contexts& contexts) {
    const auto& described = contexts.meta().GetGroup(MetaMatcher::BigTurretBoss);
    return described.IsEmpty() ? nullptr : &*described.begin();
}

// Goes from the description to the spawned entity through the id that Spawn stores in MetaRef.
// Null both without a description and before the boss has been spawned.
ServerEntity* FindBoss(Contexts& contexts) {
    const MetaEntity* meta = FindBossDescription(contexts);
    if (meta == nullptr || !meta->hasMetaId()) {
        return nullptr;
    }
    const auto bosses = contexts.server().GetEntitiesWithMetaRef(meta->metaId().value);
    return bosses.IsEmpty() ? nullptr : &*bosses.begin();
}

/// Win points go to a team only in the modes that keep them; elsewhere a boss pays nothing.
void AddWinPoints(Contexts& contexts, Team team, std::uint32_t amount) {
    if (BeaconsUtils::GetBeaconRushGameSettings(contexts) != nullptr) {
        BeaconsUtils::AddBeaconRushWinPoints(contexts, team, static_cast<float>(amount));
    }
}

// Setting or clearing a component can move an entity out of the group being walked. Systems that
// do so loop over this copy instead; the vector is the caller's, so its storage is reused from
// frame to frame.
void CopyInto(Group<ServerEntity>& group, std::vector<ServerEntity*>& copy) {
    copy.clear();
    for (ServerEntity& entity : group) {
        copy.push_back(&entity);
    }
}

// Null until the game entity has its GameTimeComponent, which WarmUpStateServerSystem adds when it
// starts the battle. The pointer refers to the live component, so callers use it within one
// Execute and do not keep it.
const GameTimeComponent* BattleClock(Contexts& contexts) {
    const ServerEntity* game = contexts.server().gameEntity();
    return game != nullptr && game->hasGameTime() ? &game->gameTime() : nullptr;
}

// Creates the boss once. Each Execute tries again until there is a description with an id and the
// resolver names a brain; after that the flag makes further calls return at once.
class BigTurretBossServerSpawnSystem final : public ISpawnRootSystem {
public:
    BigTurretBossServerSpawnSystem(Contexts& contexts, const Model::LumoGameConfig& config,
                                   BossActorFactory createActor, IEntityIdentityFactory& entityIdentity,
                                   IAiBrainResolver& aiBrainResolver)
        : _contexts(contexts), _config(config), _createActor(std::move(createActor)), _entityIdentity(entityIdentity),
          _aiBrainResolver(aiBrainResolver) {}

    void Execute() override {
        if (_isSpawned) {
            return;
        }
        // The const is cast away because Spawn writes the balanced values back into this same meta
        // entity.
        MetaEntity* meta = const_cast<MetaEntity*>(FindBossDescription(_contexts));
        if (meta == nullptr || !meta->hasMetaId()) {
            return;
        }
        const Maybe<RukActorId> brain = _aiBrainResolver.ResolverAiBrain();
        if (!brain) {
            return;
        }
        // Set before the actor is made, so that an exception further down cannot lead to a second
        // actor or boss on the next call.
        _isSpawned = true;
        const SrvActor actor = _createActor(Team::Evil);
        // The owning actor and the boss entity both carry the same brain id; Spawn adds it to the
        // boss.
        actor.Entity().ReplaceAiBrain({*brain});
        Spawn(*meta, actor.GetActorId(), *brain);
    }

private:
    void Spawn(MetaEntity& meta, RukActorId owner, RukActorId brain) {
        ServerEntity& boss = _contexts.server().CreateEntity();
        // The table's values overwrite a copy of the description, so what the table does not hold,
        // such as initialPosition and initialDirection, stays as the meta entity has it. Without
        // an entry the description is used unchanged and the battle still gets its boss.
        if (const BossBalanceEntry* entry = BigTurretBossUtils::TryGetBossBalanceFromConfig(_contexts, _config)) {
            BigTurretBossComponent balanced = meta.bigTurretBoss();
            const Model::VezavidBossValues& values = entry->Data;
            balanced.name = values.Name;
            balanced.hitPoints = static_cast<std::uint32_t>(values.Health);
            balanced.hitPointsRegenerateTickTime = values.RegenerationHealthTickTime;
            balanced.hitPointsRegeneratePerTick = static_cast<std::uint32_t>(values.RegenerationHealthPerTick);
            balanced.regenerationSegments = static_cast<std::uint32_t>(values.SegmentsCount);
            balanced.scoreForDamage = static_cast<std::uint32_t>(values.ScoreForDamage);
            balanced.scoreForKill = static_cast<std::uint32_t>(values.ScoreForKill);
            meta.ReplaceBigTurretBoss(std::move(balanced));
            boss.AddMetaOverridePredefinedLevel({entry->Level});
        } else {
            Log.Error("Boss balance not resolved. Default balance will used.");
        }
        // Read only after the replacement above, so that it refers to the balanced values. Boss
        // and meta entity then agree, which matters later: the points for segments and for the
        // kill are read from the meta entity.
        const BigTurretBossComponent& description = meta.bigTurretBoss();
        boss.AddBigTurretBoss(description);
        boss.AddOwnerId({owner});
        boss.AddEntityIdentity({_entityIdentity.Next()});
        boss.AddMetaRef({meta.metaId().value});
        boss.AddAiBrain({brain});
        boss.AddPosition({description.initialPosition});
        boss.AddDirection({description.initialDirection});
        boss.AddHealth({description.hitPoints});
        boss.AddMaxHealth({description.hitPoints});
        boss.AddPlayerName({description.name});
        boss.AddAnimatorStateViewController({});
        // The boss starts out invulnerable and invisible. BossActivationServerSystem adds only
        // BossActive and lifts neither flag.
        boss.isInvulnerable(true);
        boss.isInvisible(true);
        boss.isVisibilityTrackAbility(true);

        boss.AddHealthRegeneration({description.hitPointsRegeneratePerTick, description.hitPointsRegenerateTickTime});
        // The timer gets the same interval as the regeneration component above; change the two
        // together.
        TickTimeCompanion::StartTick(boss, description.hitPointsRegenerateTickTime);
        const auto segments = static_cast<int>(description.regenerationSegments);
        // Both numbers start at the full count. RewardForBossDamageSystem divides the health by
        // max, so it has to match the size of the ownership list below.
        boss.AddHealthRegenerationSegments({segments, segments});
        // One slot per segment, counted from 0 at the bottom of the health bar; -1 stands until
        // Reward writes a team's id there.
        boss.AddBossDamageRewardState({std::vector<int>(description.regenerationSegments, -1)});
        Publish<HealthRegenerationComponent, HealthRegenerationSegmentsComponent, BigTurretBossComponent,
                OwnerIdComponent, EntityIdentityComponent, AiBrainComponent, PositionComponent, DirectionComponent,
                HealthComponent, MaxHealthComponent, VisibilityTrackAbility, PlayerNameComponent, InvulnerableComponent,
                InvisibleComponent, AnimatorStateViewControllerComponent>(boss);
    }

    Contexts& _contexts;
    const Model::LumoGameConfig& _config;
    BossActorFactory _createActor;
    IEntityIdentityFactory& _entityIdentity;
    IAiBrainResolver& _aiBrainResolver;
    bool _isSpawned = false;
};

/// Wakes the boss at its battle time.
class BossActivationServerSystem final : public IExecuteSystem {
public:
    explicit BossActivationServerSystem(Contexts& contexts)
        : _contexts(contexts),
          _bosses(contexts.server().GetGroup(ServerMatcher::AllOf(ServerMatcher::BigTurretBoss, ServerMatcher::MetaRef)
                                                 .NoneOf(ServerMatcher::BossActive))) {}

    void Execute() override {
        const GameTimeComponent* clock = BattleClock(_contexts);
        if (clock == nullptr || !GameUtils::IsBattleState(_contexts)) {
            return;
        }
        // Setting BossActive takes the boss out of _bosses, hence the copy. It also means that
        // each boss is woken once.
        CopyInto(_bosses, _reusable);
        for (ServerEntity* boss : _reusable) {
            const MetaEntity* meta = _contexts.meta().GetEntityWithMetaId(boss->metaRef().value);
            // The time is compared with >=, so a frame that jumps past it still wakes the boss:
            // with an activationTime of 60, a clock going from 59.9 to 60.2 does it. A boss whose
            // meta entity has no activation settings stays asleep.
            if (meta != nullptr && meta->hasBossActivationSettings() &&
                clock->timeFromStart >= meta->bossActivationSettings().activationTime) {
                boss->isBossActive(true);
                ReplicationUtils::AddReplication<BossActiveComponent>(*boss, ReplicationKind::Public);
            }
        }
        _reusable.clear();
    }

private:
    Contexts& _contexts;
    Group<ServerEntity>& _bosses;
    std::vector<ServerEntity*> _reusable;
};

/// The killer's team gets the kill's points and the enemy's beacons go neutral; the death sequence begins.
class BossDeathServerSystem final : public IExecuteSystem {
public:
    explicit BossDeathServerSystem(Contexts& contexts)
        : _contexts(contexts),
          _bosses(contexts.server().GetGroup(
              ServerMatcher::AllOf(ServerMatcher::BigTurretBoss, ServerMatcher::MetaRef, ServerMatcher::Dead)
                  .NoneOf(ServerMatcher::BossDeathStateServer))),
          _beacons(
              contexts.server().GetGroup(ServerMatcher::AllOf(ServerMatcher::Beacon, ServerMatcher::BeaconState))) {}

    void Execute() override {
        const GameTimeComponent* clock = BattleClock(_contexts);
        if (clock == nullptr) {
            return;
        }
        CopyInto(_bosses, _reusable);
        for (ServerEntity* boss : _reusable) {
            Die(*boss, clock->timeFromStart);
        }
        _reusable.clear();
    }

private:
    void Die(ServerEntity& boss, float now) {
        boss.isInvisible(true);
        boss.isInvulnerable(true);
        const Maybe<RukActorId>& killer = boss.dead().killerId;
        // Without a killer nobody is paid, but the boss still dies: failing here would fail again every frame.
        if (!killer) {
            DeathLog.Error("Boss died without anybody killing it! How is that possible?!....");
        }
        // Stays null without a killer or when the killer's actor no longer exists. Beacons and
        // points are then skipped, but the death sequence below still starts.
        const ServerEntity* actor = killer ? _contexts.server().GetEntityWithActor(*killer) : nullptr;
        const MetaEntity* meta = _contexts.meta().GetEntityWithMetaId(boss.metaRef().value);
        if (meta != nullptr && !meta->hasBigTurretBoss()) {
            meta = nullptr;
        }
        if (actor != nullptr && actor->hasTeam()) {
            const Team team = actor->team().value;
            // For a kill by team A, beacons owned by B are reset and A's own are kept. A killer
            // from neither player team gets None here, so no beacon of A or B is touched.
            const Team other = team == Team::A ? Team::B : team == Team::B ? Team::A : Team::None;
            CopyInto(_beacons, _reusableBeacons);
            for (ServerEntity* beacon : _reusableBeacons) {
                if (beacon->beaconState().owner == other) {
                    beacon->ReplaceBeaconState({});
                }
            }
            _reusableBeacons.clear();
            if (meta != nullptr) {
                AddWinPoints(_contexts, team, meta->bigTurretBoss().scoreForKill);
            }
        }
        // Looked up again because meta was set to null above for an entity without BigTurretBoss,
        // while the sequence depends only on its own settings.
        if (const MetaEntity* described = _contexts.meta().GetEntityWithMetaId(boss.metaRef().value);
            described != nullptr && described->hasBossDeathSequenceSettings()) {
            // This component takes the boss out of _bosses, which keeps the same kill from being
            // paid again next frame. The start time is the battle clock's, not a duration.
            boss.AddBossDeathStateServer({now, described->bossDeathSequenceSettings().id});
        }
    }

    Contexts& _contexts;
    Group<ServerEntity>& _bosses;
    Group<ServerEntity>& _beacons;
    std::vector<ServerEntity*> _reusable;
    std::vector<ServerEntity*> _reusableBeacons;
};

/// Marks the robots at which the weapons of a boss with targeting aim, in this frame only.
class BossTargetingServerSystem final : public IExecuteSystem {
public:
    explicit BossTargetingServerSystem(Contexts& contexts)
        : _server(contexts.server()), _targeted(contexts.server().GetGroup(ServerMatcher::TargetedByBoss)),
          _bosses(contexts.server().GetGroup(ServerMatcher::AllOf(
              ServerMatcher::BigTurretBoss, ServerMatcher::EntityIdentity, ServerMatcher::BossTargetingEnabled))) {}

    void Execute() override {
        // Last frame's marks go first, even when no boss has targeting enabled now; otherwise a
        // robot would stay marked after the weapons turned away. Clearing a mark shrinks
        // _targeted, hence the copy.
        CopyInto(_targeted, _reusable);
        for (ServerEntity* entity : _reusable) {
            entity->isTargetedByBoss(false);
        }
        _reusable.clear();
        for (const ServerEntity& boss : _bosses) {
            // Weapons are found as children of the boss by its identity. Two weapons aiming at one
            // robot just set the same mark twice, and a target that no longer exists is skipped.
            for (const ServerEntity& weapon : _server.GetEntitiesWithParent(boss.entityIdentity().value)) {
                if (!weapon.hasAimTarget()) {
                    continue;
                }
                if (ServerEntity* target = _server.GetEntityWithEntityIdentity(weapon.aimTarget().id)) {
                    target->isTargetedByBoss(true);
                }
            }
        }
    }

private:
    ServerContext& _server;
    Group<ServerEntity>& _targeted;
    Group<ServerEntity>& _bosses;
    std::vector<ServerEntity*> _reusable;
};

/// Pays the team that knocked a segment off the boss, and tells everyone.
class RewardForBossDamageSystem final : public ReactiveSystem<EventsEntity> {
public:
    RewardForBossDamageSystem(Contexts& contexts, ISrvNetworkService& network)
        : ReactiveSystem(contexts.events(), EventsMatcher::DamageDoneEvent.Added()), _contexts(contexts),
          _actors(contexts.server().GetGroup(ServerMatcher::Actor)), _network(network) {}

private:
    bool Filter(const EventsEntity& event) const override { return event.hasDamageDoneEvent(); }

    // Looks at each damage event by itself, so several hits in one batch can each pay for a
    // segment of their own. Events with other victims are passed over.
    void React(EntityBatch<EventsEntity> events) override {
        ServerEntity* boss = FindBoss(_contexts);
        if (boss == nullptr || !boss->hasHealthRegenerationSegments() || !boss->hasMaxHealth() ||
            !boss->hasEntityIdentity()) {
            return;
        }
        const auto segments = static_cast<std::uint32_t>(boss->healthRegenerationSegments().max);
        // Whole-number division: 1000 health in 4 segments gives 250. It is 0 without segments or
        // with less health than segments; IsSegmentsCountChanged refuses 0, so Reward never
        // divides by it.
        const std::uint64_t healthPerSegment = segments == 0 ? 0 : std::uint64_t{boss->maxHealth().value} / segments;
        for (const EventsEntity& event : events) {
            const DamageDoneEvent& damage = event.damageDoneEvent();
            if (damage.victimId == boss->entityIdentity().value &&
                IsSegmentsCountChanged(damage.healthBefore, damage.damageAmount, healthPerSegment, segments)) {
                Reward(*boss, damage, healthPerSegment);
            }
        }
    }

    void Reward(ServerEntity& boss, const DamageDoneEvent& damage, std::uint64_t healthPerSegment) {
        const ServerEntity* source = _contexts.server().GetEntityWithEntityIdentity(damage.sourceId);
        if (source == nullptr || !source->hasTeam()) {
            return;
        }
        const Team team = source->team().value;
        // Not null here: React has already found the boss, and FindBoss needs this same
        // description.
        const MetaEntity* meta = FindBossDescription(_contexts);
        AddWinPoints(_contexts, team, meta->bigTurretBoss().scoreForDamage);

        // The list is rebuilt for each reward from the current actors of all teams, so everyone
        // hears which team was paid, not only that team.
        _recipients.clear();
        for (ServerEntity& actor : _actors) {
            _recipients.emplace_back(actor, _contexts);
        }
        _network.SendReliable(MakeMessage(BossDamageRewardRPC{team.Id()}), _recipients);
        _recipients.clear();

        // The segment is the one this hit knocked off: the boss's health at the end of the frame may already hold
        // later hits or a heal up to its segment's top, which would name another segment or one past the last.
        BossDamageRewardStateComponent state = boss.bossDamageRewardState();
        // With 250 per segment, a hit from 760 to 740 gives 740 / 250 + 1 = 3, the top slot of
        // four. A hit from 760 to 240 gives 1: only the lowest segment it knocked off is recorded,
        // in line with its single payment.
        const std::uint64_t index = (damage.healthBefore - damage.damageAmount) / healthPerSegment + 1;
        // With a list as long as the segment count this cannot happen, since
        // IsSegmentsCountChanged lets through only results below that count. The exception shows
        // that the two have drifted apart.
        if (index >= state.teamSegmentOwnership.size()) {
            throw InvalidOperationException(
                Format("Something wrong with boss health segment count: teamSegmentOwnership.list {0} "
                       "previousSegmentIdx {1} segmentCount {2}",
                       state.teamSegmentOwnership.size(), index, boss.healthRegenerationSegments().max));
        }
        state.teamSegmentOwnership[index] = team.Id();
        boss.ReplaceBossDamageRewardState(std::move(state));
    }

    Contexts& _contexts;
    Group<ServerEntity>& _actors;
    ISrvNetworkService& _network;
    std::vector<SrvActor> _recipients;
};

} // namespace

// Picks by the division's id, not by its position in the boss table, so the two tables may be
// ordered differently.
const BossBalanceEntry* BigTurretBossUtils::TryGetBossBalanceFromConfig(const Contexts& contexts,
                                                                        const Model::LumoGameConfig& config) {
    if (!config.VezavidBoss || !config.Leagues || config.VezavidBoss->Main.empty()) {
        return nullptr;
    }
    const ServerEntity* game = const_cast<Contexts&>(contexts).server().gameEntity();
    const Maybe<int> index = game != nullptr ? game->game().roomLeaguesDivisionIndex : std::nullopt;
    const auto& divisions = config.Leagues->Divisions;
    // An index outside the league list counts as no division: with 3 divisions, both -1 and 3 lead
    // to the first entry, while 2 is looked up by its id.
    if (!index || *index < 0 || static_cast<std::size_t>(*index) >= divisions.size()) {
        return &config.VezavidBoss->Main.front();
    }
    const std::string& division = divisions[static_cast<std::size_t>(*index)].DivisionId.Value;
    // The first entry that lists the division wins, so the table's order decides if two entries
    // name it. Letter case does not matter.
    for (const BossBalanceEntry& entry : config.VezavidBoss->Main) {
        for (const std::string& id : entry.Data.Divisions) {
            if (Text::EqualsIgnoreCase(id, division)) {
                return &entry;
            }
        }
    }
    // A known division that no entry lists does not fall back to the first entry; Spawn logs an
    // error and keeps the description's own values.
    return nullptr;
}

// Numbers segments from 1 at the bottom and compares the number before and after the hit. With 250
// per segment, 760 to 740 goes from 4 to 3 and counts; 740 to 510 stays in 3 and does not. The
// last hit, say 200 to 0, stays in 1, so the bottom segment is paid through the kill alone.
bool IsSegmentsCountChanged(std::uint32_t healthBefore, std::uint32_t damageAmount, std::uint64_t healthPerSegment,
                            std::uint32_t segmentCount) {
    if (healthPerSegment == 0) {
        return false;
    }
    const std::uint64_t before = healthBefore / healthPerSegment + 1;
    const std::uint64_t after = static_cast<std::uint32_t>(healthBefore - damageAmount) / healthPerSegment + 1;
    // Since before is at most segmentCount and after is smaller still, a counted hit always yields
    // a valid slot for Reward's list.
    return segmentCount >= before && after < before;
}

// The systems keep references to the contexts, config, factories and network, so these must
// outlive the pipeline. Only createActor is moved in and owned by the spawn system.
void BigTurretBossServerGameModule::Init(Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                                         BossActorFactory createActor, IEntityIdentityFactory& identityFactory,
                                         IAiBrainResolver& aiBrainResolver, ServerGamePipeline& pipeline,
                                         ISrvNetworkService& network) {
    pipeline.spawnRoots.Add<BigTurretBossServerSpawnSystem>(contexts, gameConfig, std::move(createActor),
                                                            identityFactory, aiBrainResolver);
    pipeline.execute.Add<BossActivationServerSystem>(contexts);
    pipeline.execute.Add<BossDeathServerSystem>(contexts);
    pipeline.execute.Add<BossTargetingServerSystem>(contexts);
    // Runs with the cleanup systems, apart from the three above, so it relies on what each event
    // recorded rather than on the boss's current health.
    pipeline.cleanup.Add<RewardForBossDamageSystem>(contexts, network);
}

} // namespace Qel::Lumo::Shared
