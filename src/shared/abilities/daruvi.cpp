/*
 * Runs the Daruvi ability on the server and prepares it on the client. On the server the
 * activation marks of a frame start or stop the ticks, the countdown and the growth of the zone;
 * the entities in the zone's population are hurt and slowed, and the robot pays with health and
 * gets some back. The settings and the current radius share one DaruviAbilityComponent, filled
 * from a blueprint or by the factory. The client copies that component from the server's ability
 * and looks up a mount point, for which the robot's view has to exist already.
 */
#include "shared/abilities/daruvi.h"

#include <cmath>
#include <limits>
#include <unordered_map>

#include "base/fields.h"
#include "base/numbers.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/scene/scene_object.h"
#include "shared/abilities/abilities.h"
#include "shared/abilities/ability_components.h"
#include "shared/abilities/ability_slots.h"
#include "shared/abilities/activation_components.h"
#include "shared/abilities/combat_ability_components.h"
#include "shared/abilities/cooldown_components.h"
#include "shared/abilities/server_activation.h"
#include "shared/abilities/template_abilities.h"
#include "shared/combat/damage_source_info.h"
#include "shared/combat/damage_utils.h"
#include "shared/damage/damage_zone_components.h"
#include "shared/damage/health_components.h"
#include "shared/damage/hit_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/destroy_companion.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/replication_utils.h"
#include "shared/foundation/log.h"
#include "shared/motion/speed_factors.h"
#include "shared/physics/movement_components.h"
#include "shared/players/player_components.h"
#include "shared/services/time_components.h"
#include "shared/services/time_service.h"
#include "shared/services/time_systems.h"
#include "shared/simulation/client_game_builder.h"
#include "shared/simulation/server_game_pipeline.h"
#include "shared/teams/game_utils.h"
#include "shared/views/view_components.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Abilities.Daruvi.DaruviAbilityFactory");
const Logger DamageLog("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Abilities.Daruvi.ServerDaruviDamageEnemySystem");

/// Seconds between two pulses.
constexpr float PulseTime = 1;
/// Seconds for which a victim shows its hit.
constexpr float HitVfxTime = 1;

class DaruviServerActivationRestriction final : public WhileActiveRestriction<DaruviServerActivationRestriction> {};

// Both server paths, the init system and the factory, call this, so an ability gets the same
// restriction and manual cooldown whichever way it came. The restriction is one shared instance,
// not one for each ability.
void SetUpOnServer(ServerEntity& ability) {
    ability.ReplaceActivationRestriction(
        {AnyRef<IActivationRestriction>::Static(DaruviServerActivationRestriction::Instance())});
    ability.isManualCooldown(true);
}

/// Values above 1 are percentages.
float Fraction(float value) {
    // So 30 becomes 0.3 and 0.3 stays as it is; exactly 1 stays too and means the whole, not one
    // percent.
    return value > 1 ? value / 100 : value;
}

/// The pivot of the first description of the ability's slot under the robot's view, if there is one.
void AddMountPoint(ClientEntity& ability, const ClientEntity& character) {
    // Both callers test hasView first, as the view's controller is dereferenced here without a
    // check.
    SceneObject& view = character.view().Controller->Transform();
    for (const auto* description : view.FindAllInChildren<DaruviEngineAbilityDescription>()) {
        const auto* slot = description->Object().Find<AbilityEngineSlotNumber>();
        if (slot == nullptr || slot->slotNumber != ability.characterSlotNumber().value) {
            continue;
        }
        // An exception while the pivot is read must not stop the set-up, so it is logged and ends
        // in the same fallback as a pivot that is not set.
        try {
            if (description->damageZonePivot) {
                ability.ReplaceMountPoint({*description->damageZonePivot});
                return;
            }
            Log.Warn("Daruvi damage zone pivot not set. Character position will used as fallback.");
        } catch (const std::exception& exception) {
            Log.Warn("Error on get daruvi damage zone pivot. Character position will used as fallback.\r\n{0}",
                     exception.what());
        }
        // The first description of the right slot settles the matter, even without a usable pivot.
        // If none matches, the loop runs out and no mount point is set here, not even this
        // fallback.
        ability.ReplaceMountPoint({view});
        return;
    }
}

// Gives a Daruvi from a blueprint its server components. The cooldown ends up in two places, as a
// field of the copied component and as the simple rule in CooldownDescription.
class ServerDaruviInitAbilitySystem final : public InitCharacterAbilityBase {
public:
    ServerDaruviInitAbilitySystem(Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                                  IEntityIdentityFactory& idFactory)
        : InitCharacterAbilityBase(contexts, gameConfig, idFactory, &ClientEntity::hasDaruviAbility) {}

private:
    void InitAbility(Contexts&, ServerEntity&, ServerEntity& ability, const ClientEntity& blueprint) override {
        ability.ReplaceDaruviAbility(blueprint.daruviAbility());
        SetUpOnServer(ability);
        ability.ReplaceCooldownDescription({SimpleCooldownDescription{blueprint.daruviAbility().cooldown}});
        ReplicationUtils::AddReplication<DaruviAbilityComponent>(ability, ReplicationKind::Public);
    }
};

/// Starts and stops each zone, and makes its robot pay for it. An activation confirmed outside the battle still ends by
/// its time, so that a zone started in the warm-up does not pulse for the whole battle.
class ServerDaruviAbilitySystem final : public IExecuteSystem {
public:
    explicit ServerDaruviAbilitySystem(Contexts& contexts)
        : _contexts(contexts), _server(contexts.server()),
          _deactivated(_server.GetGroup(
              ServerMatcher::AllOf(ServerMatcher::DaruviAbility, ServerMatcher::DeactivatedInThisFrame))),
          _activated(_server.GetGroup(
              ServerMatcher::AllOf(ServerMatcher::DaruviAbility, ServerMatcher::ActivatedInThisFrame))),
          _ticking(_server.GetGroup(ServerMatcher::AllOf(ServerMatcher::DaruviAbility, ServerMatcher::Ticks))) {}

    void Execute() override {
        // Ends come before starts, so an ability with both marks in one frame is left ticking with
        // a fresh countdown. In the other order its new run would lose both at once.
        for (ServerEntity& ability : _deactivated) {
            TickTimeCompanion::StopTick(ability);
            EntityUtils::SafeRemoveComponent<AutoDeactivateComponent>(ability);
        }
        for (ServerEntity& ability : _activated) {
            const DaruviAbilityComponent& daruvi = ability.daruviAbility();
            TickTimeCompanion::StopTick(ability);
            TickTimeCompanion::StartTick(ability, daruvi.selfDamageTickTime);
            ability.ReplaceAutoDeactivate({daruvi.duration, daruvi.duration});
            // Puts the ability into the group by which ServerDaruviAbilityRadiusSystem grows the
            // zone.
            ability.isActive(true);
        }
        // This return has to stay below the two loops: above them, a start or an end marked
        // outside the battle would go unhandled. Just the self damage depends on the battle.
        if (!GameUtils::IsBattleState(_contexts)) {
            return;
        }
        for (ServerEntity& ability : _ticking) {
            DamageSelf(ability);
        }
    }

private:
    void DamageSelf(const ServerEntity& ability) {
        const ServerEntity* character = _server.FindEntity(ability.parent().Value);
        if (character == nullptr || character->hasDead()) {
            return;
        }
        // The counted ticks are paid in one hit: 40 per tick and a count of 3 make 120, with
        // hitsCount still 1. Source and target are the same robot.
        const std::uint32_t amount =
            ability.daruviAbility().selfDamageAmountPerTick * static_cast<std::uint32_t>(ability.ticks().count);
        DamageUtils::DoDamage(_contexts,
                              {.sourceActorId = ability.ownerId().Value,
                               .sourceId = character->entityIdentity().value,
                               .targetId = character->entityIdentity().value,
                               .damageKind = DamageKind::Kinetic,
                               .isEffect = false,
                               .hitsCount = 1,
                               .damageAmount = amount,
                               .sourceInfo = DamageSourceInfo::Ability(character->character().id, Abilities::Daruvi)});
    }

    Contexts& _contexts;
    ServerContext& _server;
    Group<ServerEntity>& _deactivated;
    Group<ServerEntity>& _activated;
    Group<ServerEntity>& _ticking;
};

/// Grows an active zone to its full radius, and shrinks an ended one to nothing.
class ServerDaruviAbilityRadiusSystem final : public IExecuteSystem {
public:
    ServerDaruviAbilityRadiusSystem(Contexts& contexts, const ITimeService& time)
        : _active(
              contexts.server().GetGroup(ServerMatcher::AllOf(ServerMatcher::DaruviAbility, ServerMatcher::Active))),
          _deactivated(contexts.server().GetGroup(
              ServerMatcher::AllOf(ServerMatcher::DaruviAbility, ServerMatcher::DeactivatedInThisFrame))),
          _time(time) {}

    void Execute() override {
        for (ServerEntity& ability : _active) {
            DaruviAbilityComponent daruvi = ability.daruviAbility();
            if (daruvi.actualZoneRadius >= daruvi.zoneRadius) {
                continue;
            }
            const float step = daruvi.zoneRadiusSpeed * _time.TimeSinceLastFrameSeconds();
            // Comparing what is left with the step keeps the radius from overshooting. With
            // zoneRadius 10, zoneRadiusSpeed 4 and a frame of 0.5 seconds the step is 2: from 7 it
            // goes to 9, then, with 1 left, to exactly 10.
            daruvi.actualZoneRadius = daruvi.zoneRadius - daruvi.actualZoneRadius <= step
                                          ? daruvi.zoneRadius
                                          : daruvi.actualZoneRadius + step;
            ability.ReplaceDaruviAbility(daruvi);
        }
        for (ServerEntity& ability : _deactivated) {
            DaruviAbilityComponent daruvi = ability.daruviAbility();
            // Falls to 0 in one step, whatever the speed, so the next run grows from nothing. This
            // loop comes second, so an ability still Active in the frame of its end mark finishes
            // at 0 too.
            daruvi.actualZoneRadius = 0;
            ability.ReplaceDaruviAbility(daruvi);
        }
    }

private:
    Group<ServerEntity>& _active;
    Group<ServerEntity>& _deactivated;
    const ITimeService& _time;
};

/// Once a second, hurts every entity voted into a zone, and heals the zone's robot by its share for each.
class ServerDaruviDamageEnemySystem final : public IExecuteSystem {
public:
    ServerDaruviDamageEnemySystem(Contexts& contexts, const ITimeService& time, IEntityIdentityFactory& idFactory)
        : _contexts(contexts), _server(contexts.server()), _time(time), _idFactory(idFactory),
          _zones(_server.GetGroup(ServerMatcher::AllOf(ServerMatcher::ZonePopulated, ServerMatcher::DaruviAbility))) {}

    void Execute() override {
        // The timer stands still here rather than starting over: with 0.6 seconds on it when the
        // last zone empties, the next pulse comes 0.4 seconds after a zone is populated again.
        if (_zones.IsEmpty() || !GameUtils::IsBattleState(_contexts)) {
            return;
        }
        _timer += _time.TimeSinceLastFrameSeconds();
        if (_timer < PulseTime) {
            return;
        }
        // Whatever went beyond a second is dropped, so a frame of 2.5 seconds brings one pulse,
        // not two. As the zones share the timer, one that fills up shortly before the pulse is hit
        // with the rest and does not wait a full second.
        _timer = 0;
        for (const ServerEntity& zone : _zones) {
            Pulse(zone);
        }
    }

private:
    void Pulse(const ServerEntity& zone) {
        ServerEntity* character = _server.FindEntity(zone.parent().Value);
        if (character == nullptr || character->hasDead()) {
            DamageLog.Warn("Daruvi owner entity not found or dead (entity_id={0})", zone.parent().Value);
            return;
        }
        const DaruviAbilityComponent& daruvi = zone.daruviAbility();
        const ServerEntity* owner = _server.FindActor(zone.ownerId().Value);
        // The damage is credited to the character that the actor spawned last, or to this robot's
        // own character id when the actor is gone or has no such record.
        const DamageSourceInfo source = DamageSourceInfo::Ability(owner != nullptr && owner->hasLastSpawnedCharacter()
                                                                      ? owner->lastSpawnedCharacter().characterMetaId
                                                                      : character->character().id,
                                                                  Abilities::Daruvi);
        // A zoneDamage of 12.4 deals 12. An infinite one comes back as the lowest int32 and turns
        // into 2147483648 here, since the cast to unsigned wraps.
        const auto damage = static_cast<std::uint32_t>(DaruviAbilityUtils::PulseDamage(daruvi.zoneDamage));
        int hit = 0;
        for (const RukEntityId& targetId : zone.zonePopulated().population) {
            ServerEntity* target = _server.FindEntity(targetId);
            if (target == nullptr) {
                DamageLog.Warn("Daruvi target not found (zone_id={0},target_id={1})", zone.entityIdentity().value,
                               targetId);
                continue;
            }
            DamageUtils::DoDamage(_contexts, {.sourceActorId = zone.ownerId().Value,
                                              .sourceId = character->entityIdentity().value,
                                              .targetId = targetId,
                                              .damageKind = DamageKind::Kinetic,
                                              .isEffect = false,
                                              .hitsCount = 1,
                                              .damageAmount = damage,
                                              .sourceInfo = source});
            AddHitFx(*target, daruvi.vfx);
            ++hit;
        }
        if (character->hasHealth() && character->hasMaxHealth()) {
            const auto maxHealth = static_cast<float>(character->maxHealth().value);
            // Each hit is worth vampiringFactor of the robot's maximum, not a share of the damage
            // dealt. With 0.05, a maximum of 1000 and 3 hits it gains 150: 800 becomes 950, while
            // 900 would give 1050 and is capped at 1000.
            const float health = std::min(daruvi.vampiringFactor * maxHealth * static_cast<float>(hit) +
                                              static_cast<float>(character->health().value),
                                          maxHealth);
            character->ReplaceHealth({SaturatingCast<std::uint32_t>(health)});
        }
    }

    void AddHitFx(const ServerEntity& target, const std::string& vfx) {
        ServerEntity& effect =
            ContextCompanion::CreateWithParent(_server, _idFactory, target, {.team = true, .ai = true});
        // This is as long as the time between pulses, so a target that stays in the zone gets its
        // next effect about when the last one goes.
        DestroyCompanion::DestroyAfter(effect, HitVfxTime);
        effect.AddHitVfxFromServer({vfx});
        ReplicationUtils::AddReplication<ParentComponent>(effect, ReplicationKind::Public);
        ReplicationUtils::AddReplication<HitVfxFromServerComponent>(effect, ReplicationKind::Public);
        ReplicationUtils::AddReplication<OwnerIdComponent>(effect, ReplicationKind::Public);
        ReplicationUtils::AddReplication<EntityIdentityComponent>(effect, ReplicationKind::Public);
    }

    Contexts& _contexts;
    ServerContext& _server;
    const ITimeService& _time;
    IEntityIdentityFactory& _idFactory;
    Group<ServerEntity>& _zones;
    float _timer = 0; ///< seconds since the last pulse, for all zones
};

/// Slows exactly the entities of a zone's population, in the frames in which they are in it.
class ServerDaruviApplyMoveDebuffSystem final : public IExecuteSystem {
public:
    explicit ServerDaruviApplyMoveDebuffSystem(Contexts& contexts)
        : _server(contexts.server()), _zones(_server.GetGroup(ServerMatcher::DaruviAbility)) {}

    void Execute() override {
        // Goes over the inactive and unpopulated abilities as well, so that a zone that has lost
        // its population still gets its factors taken away.
        for (const ServerEntity& zone : _zones) {
            // The destructor empties the map after each zone, even when Apply throws. Otherwise
            // the factors of one zone would be kept or destroyed on behalf of the next.
            struct Clear {
                std::unordered_map<RukEntityId, ServerEntity*>& map;
                ~Clear() { map.clear(); }
            } clear{_slowed};
            Apply(zone);
        }
    }

private:
    void Apply(const ServerEntity& zone) {
        const RukEntityId zoneId = zone.entityIdentity().value;
        // Starts from the factors that the zone already gave and strikes out those still due. With
        // A and B slowed and B and C in the zone, B is struck out and keeps its factor, C gets a
        // new one, and A, left in the map, loses its own.
        for (ServerEntity& factor : _server.GetEntitiesWithPhysicsMoveSpeedFactorParent(zoneId)) {
            _slowed[factor.physicsMoveSpeedFactor().target] = &factor;
        }
        if (zone.hasZonePopulated()) {
            for (const RukEntityId& targetId : zone.zonePopulated().population) {
                const ServerEntity* target = _server.FindEntity(targetId);
                // A dead or missing target is passed over before the erase, so its old factor
                // stays in the map and is destroyed below.
                if (target == nullptr || target->hasDead()) {
                    continue;
                }
                // The erase returns 0 for a target that had no factor yet. This relies on an id
                // standing once in the population, since a repeated one would get 0 the second
                // time and a second factor.
                if (_slowed.erase(targetId) == 0) {
                    PhysicsMoveSpeedFactorComponentHelper::AddSpeedFactor(_server, targetId, zoneId,
                                                                          zone.daruviAbility().zoneSpeedFactor);
                }
            }
        }
        for (const auto& [target, factor] : _slowed) {
            factor->Destroy();
        }
    }

    ServerContext& _server;
    Group<ServerEntity>& _zones;
    std::unordered_map<RukEntityId, ServerEntity*> _slowed; ///< by target, for one zone
};

// Destroys the Daruvi abilities of a robot that has died, along with the speed factors they gave.
// ServerDaruviApplyMoveDebuffSystem finds those factors through their ability, so once that is
// gone it would no longer remove them and the victims would stay slowed.
class ServerDaruviRemoveAbilityOnParentDeathSystem final : public ReactiveSystem<ServerEntity> {
public:
    explicit ServerDaruviRemoveAbilityOnParentDeathSystem(Contexts& contexts)
        : ReactiveSystem(contexts.server(), ServerMatcher::Dead.Added()), _server(contexts.server()) {}

private:
    // Dead may have been removed again by the time the batch is handled, and without an identity
    // there is no key to find the children by.
    bool Filter(const ServerEntity& entity) const override { return entity.hasDead() && entity.hasEntityIdentity(); }

    void React(EntityBatch<ServerEntity> dead) override {
        for (const ServerEntity& character : dead) {
            // The children are copied first, because destroying them changes the index from which
            // they are read.
            _children.clear();
            for (ServerEntity& child : _server.GetEntitiesWithParent(character.entityIdentity().value)) {
                _children.push_back(child);
            }
            for (const Ref<ServerEntity>& child : _children) {
                if (!child->hasDaruviAbility()) {
                    continue;
                }
                // The factors are copied for the same reason. They are looked up by the ability's
                // id, so this has to come before the ability is destroyed.
                _factors.clear();
                for (ServerEntity& factor :
                     _server.GetEntitiesWithPhysicsMoveSpeedFactorParent(child->entityIdentity().value)) {
                    _factors.push_back(factor);
                }
                for (const Ref<ServerEntity>& factor : _factors) {
                    factor->Destroy();
                }
                child->Destroy();
            }
        }
        // Lets go of the references, which would otherwise hold on to destroyed entities until the
        // next death.
        _children.clear();
        _factors.clear();
    }

    ServerContext& _server;
    std::vector<Ref<ServerEntity>> _children;
    std::vector<Ref<ServerEntity>> _factors;
};

/// Notes the Daruvi abilities that come from templates, since no factory finishes those.
class ClientDaruviScheduleInitAbilitySystem final : public ClientScheduleTemplateAbilityInitSystem {
public:
    // Watches for Ability, tests for the Daruvi component, and leaves a request that carries just
    // the ability's id. ClientDaruviInitAbilitySystem selects the request by its component and
    // reads the id back.
    explicit ClientDaruviScheduleInitAbilitySystem(Contexts& contexts)
        : ClientScheduleTemplateAbilityInitSystem(
              contexts, ServerMatcher::Ability.Added(), &ServerEntity::hasDaruviAbility,
              [](ClientEntity& request, RukEntityId id) { request.AddClientDaruviAbilitySpawnRequest({id}); }, true) {}
};

class ClientDaruviInitAbilitySystem final : public ClientTemplateAbilityInitSystem {
public:
    explicit ClientDaruviInitAbilitySystem(Contexts& contexts)
        : ClientTemplateAbilityInitSystem(
              contexts, ClientMatcher::ClientDaruviAbilitySpawnRequest,
              [](const ClientEntity& request) { return request.clientDaruviAbilitySpawnRequest().abilityEntityId; }) {}

private:
    void Complete(ClientEntity& ability, const ServerEntity* mirror) override {
        if (mirror == nullptr) {
            return;
        }
        // Copied before the view is looked for, so an ability whose robot has no view keeps its
        // values but gets no mount point. ClientEnrichAbility tests for the view first and in that
        // case copies nothing.
        ability.ReplaceDaruviAbility(mirror->daruviAbility());
        const ClientEntity* character = _contexts.client().FindEntity(mirror->parent().Value);
        if (character == nullptr || !character->hasView()) {
            Log.Error("Owner does not has view. Possible wrong execution order?");
            return;
        }
        AddMountPoint(ability, *character);
    }
};

} // namespace

// Moves from min to max as the robot loses health: full health gives min, and the floor or less
// gives max. With a maximum of 1000, minHealthPercent 0.2 and health 600, the floor is 200, the
// ratio 400 / 800 and lost 0.5, so a range of 10 to 30 gives 20.
float DaruviAbilityUtils::GetValueBasedOnOwnerHitPoints(const ServerEntity& owner,
                                                        const DaruviAbilityComponent& ability,
                                                        float (*min)(const DaruviAbilityComponent&),
                                                        float (*max)(const DaruviAbilityComponent&)) {
    const auto maxHealth = static_cast<float>(owner.maxHealth().value);
    const auto health = static_cast<float>(owner.health().value);
    const float floor = ability.minHealthPercent * maxHealth;
    // The maximum has to be above 0 and minHealthPercent below 1, or the divisor is not positive.
    const float ratio = std::max(health - floor, 0.0F) / (maxHealth - floor);
    const float lost = std::clamp(1 - ratio, 0.0F, 1.0F);
    return min(ability) + lost * (max(ability) - min(ability));
}

std::int32_t DaruviAbilityUtils::PulseDamage(float zoneDamage) {
    // An infinite float has no rounded integer, so it is caught before the rounding. Both signs
    // give the same lowest value.
    if (std::isinf(zoneDamage)) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return RoundToInt(zoneDamage);
}

// The one instance is made at the first call and shared by all callers; the language sets up a
// static local once, even when threads race for it.
DaruviAbilityBehaviour& DaruviAbilityBehaviour::Instance() {
    static DaruviAbilityBehaviour instance;
    return instance;
}

CooldownDescription DaruviAbilityFactory::ServerCreateCooldown(const AbilityFactoryServerContext& context) const {
    return SimpleCooldownDescription{GetAbilityProgression(context).Get([](auto& row) { return row.Cooldown; })};
}

void DaruviAbilityFactory::ServerEnrichAbility(const AbilityFactoryServerContext& context) const {
    auto& daruvi = EntityUtils::GetOrAdd<DaruviAbilityComponent>(context.Ability, ReplicationKind::Public);
    // The balance values go in unchanged, without the Fraction step of EnrichMetaData, so
    // MinHealthPercent and SpeedFactor have to be fractions in the balance already.
    const Progression balance = GetAbilityProgression(context);
    daruvi.duration = balance.Get([](auto& row) { return row.Duration; });
    daruvi.cooldown = balance.Get([](auto& row) { return row.Cooldown; });
    daruvi.selfDamageTickTime = balance.Get([](auto& row) { return row.SelfDamageTickTime; });
    daruvi.selfDamageAmountPerTick = balance.Get([](auto& row) { return row.SelfDamageAmountPerTick; });
    daruvi.minHealthPercent = balance.Get([](auto& row) { return row.MinHealthPercent; });
    daruvi.zoneHeight = balance.Get([](auto& row) { return row.DamageZoneHeight; });
    daruvi.zoneRadius = balance.Get([](auto& row) { return row.DamageZoneRadius; });
    daruvi.zoneRadiusSpeed = balance.Get([](auto& row) { return row.DamageZoneRadiusSpeed; });
    daruvi.zoneDamage = balance.Get([](auto& row) { return row.DamageZoneDamage; });
    daruvi.zoneSpeedFactor = balance.Get([](auto& row) { return row.SpeedFactor; });
    daruvi.vampiringFactor = balance.Get([](auto& row) { return row.VampiringFactor; });
    daruvi.vfx = balance.Get([](auto& row) { return row.HitVfx; });
    // Set explicitly, as GetOrAdd may return a component that was there before, with a radius of
    // its own.
    daruvi.actualZoneRadius = 0;
    SetUpOnServer(context.Ability);
}

void DaruviAbilityFactory::ClientEnrichAbility(const AbilityFactoryClientContext& context) const {
    if (!context.CharacterOnClient.hasView()) {
        Log.Error("Owner does not has view. Possible wrong execution order?");
        return;
    }
    context.AbilityOnClient.ReplaceDaruviAbility(context.AbilityOnServer.daruviAbility());
    AddMountPoint(context.AbilityOnClient, context.CharacterOnClient);
}

void DaruviEngineAbilityDescription::Describe(Fields& fields) {
    EngineAbilityBase::Describe(fields);
    fields("duration", duration);
    fields("cooldown", cooldown);
    fields("selfDamageTickTime", selfDamageTickTime);
    fields("selfDamageAmountPerTick", selfDamageAmountPerTick);
    fields("minHealthPercent", minHealthPercent);
    fields("damageZoneHeight", damageZoneHeight);
    fields("damageZoneRadius", damageZoneRadius);
    fields("damageZoneRadiusSpeed", damageZoneRadiusSpeed);
    fields("damageZoneDamage", damageZoneDamage);
    fields("speedFactor", speedFactor);
    fields("vampiringFactor", vampiringFactor);
    fields("hitVfx", hitVfx);
    // The pivot is not part of what EnrichMetaData copies; AddMountPoint reads it from the
    // description under the robot's view.
    fields("damageZonePivot", damageZonePivot);
}

const AbilityId& DaruviEngineAbilityDescription::Id() const {
    return Abilities::Daruvi;
}

// Here minHealthPercent and speedFactor may be percentages or fractions, 30 or 0.3 alike. For
// vampiringFactor there is no such step, so it has to be a fraction: 5 would count as five times
// the robot's maximum for each hit.
const ComponentType* DaruviEngineAbilityDescription::EnrichMetaData(ClientEntity& metaDataHolder) const {
    metaDataHolder.ReplaceDaruviAbility({
        .duration = duration,
        .cooldown = cooldown,
        .selfDamageTickTime = selfDamageTickTime,
        .selfDamageAmountPerTick = selfDamageAmountPerTick,
        .minHealthPercent = Fraction(minHealthPercent),
        .zoneHeight = damageZoneHeight,
        .zoneRadius = damageZoneRadius,
        .actualZoneRadius = 0,
        .zoneRadiusSpeed = damageZoneRadiusSpeed,
        .zoneDamage = damageZoneDamage,
        .zoneSpeedFactor = Fraction(speedFactor),
        .vampiringFactor = vampiringFactor,
        .vfx = hitVfx.GetAssetVariant(World()),
    });
    return &ComponentType::Of<DaruviAbilityComponent>();
}

void ServerDaruviAbilityGameModule::Init(Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                                         IEntityIdentityFactory& idFactory, const ITimeService& timeService,
                                         ServerGamePipeline& pipeline) {
    pipeline.initPartOf.Add<ServerDaruviInitAbilitySystem>(contexts, gameConfig, idFactory);
    pipeline.serviceAbility.Add<ServerDaruviAbilitySystem>(contexts);
    pipeline.serviceAbility.Add<ServerDaruviAbilityRadiusSystem>(contexts, timeService);
    pipeline.dealDamage.Add<ServerDaruviDamageEnemySystem>(contexts, timeService, idFactory);
    pipeline.serviceZone.Add<ServerDaruviApplyMoveDebuffSystem>(contexts);
    pipeline.cleanupOnDead.Add<ServerDaruviRemoveAbilityOnParentDeathSystem>(contexts);
}

void ClientDaruviAbilityGameModule::Init(Contexts& contexts, ClientGameBuilder& gameBuilder) {
    // The system that answers the requests is added ahead of the one that writes them.
    gameBuilder.initAbilities.Add<ClientDaruviInitAbilitySystem>(contexts);
    gameBuilder.initAbilities.Add<ClientDaruviScheduleInitAbilitySystem>(contexts);
}

} // namespace Qel::Lumo::Shared
