/*
 * Gives weapons life steal and pays it out when they deal damage. When a weapon gets its owner,
 * each life-steal ability of the owner's character that covers this kind of weapon puts a child
 * entity under it, holding the shares and specializations worked out from level and perks. When
 * damage is done, the handler finds those children by the weapon's id, adds up their shares, and
 * then registers deferred damage, heals the attacker, or both. Healing beyond full health can go
 * into an extra-health absorber, a child of the character that is created once and refilled later.
 */
#include "shared/damage/life_steal.h"

#include <cmath>

#include "base/exceptions.h"
#include "ecs_world/contexts.h"
#include "ecs_world/events_context.h"
#include "ecs_world/reactive_system.h"
#include "ecs_world/server_context.h"
#include "meta_model/config/lumo_game_config.h"
#include "meta_model/items/abilities/life_steal.h"
#include "shared/abilities/ability_components.h"
#include "shared/abilities/activation_components.h"
#include "shared/abilities/perk_components.h"
#include "shared/combat/damage_utils.h"
#include "shared/damage/damage_components.h"
#include "shared/damage/health_components.h"
#include "shared/damage/health_info_aggregates.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/replication_utils.h"
#include "shared/players/player_components.h"
#include "shared/simulation/server_game_pipeline.h"
#include "shared/teams/game_utils.h"

namespace Qel::Lumo::Shared {
namespace {

using Model::LifeStealSpecialization;

/// Seconds for which a total of stolen life or delayed damage stays on show after its last change.
constexpr float AggregateSeconds = 1;
/// Shares within this of nothing do nothing.
constexpr float Negligible = 0.01F;

// Handle tests sums with this, not single shares: 0.006 alone is dropped, but two of them make
// 0.012 and count.
bool AlmostZero(float value) {
    return std::abs(value) < Negligible;
}

// Null when the actor is unknown, has no spawned character, or that character is gone or dead. An
// attacker who died before the damage was done therefore gains nothing from it.
const ServerEntity* FindLivingCharacter(const ServerContext& server, RukActorId actorId) {
    const ServerEntity* actor = server.FindActor(actorId);
    if (actor == nullptr || !actor->hasSpawnedCharacter()) {
        return nullptr;
    }
    const ServerEntity* character = server.FindEntity(actor->spawnedCharacter().CharacterId);
    return character != nullptr && !character->hasDead() ? character : nullptr;
}

// Adds one life-steal entity to the weapon for one ability, or none if the ability doesn't cover
// this kind of weapon. Weapons activated by an ability and ordinary weapons have separate
// switches.
template <class Dsl>
void AttachOne(ServerContext& server, IEntityIdentityFactory& idFactory, ServerEntity& weapon, const Dsl& balance) {
    using Main = Model::LifeStealValues;
    using Perk = Model::LifeStealPerkValues;
    const bool isAbilityWeapon = weapon.hasActivateByAbility();
    const bool covers = isAbilityWeapon ? balance.Get(&Main::StealAbilityDamage, &Perk::StealAbilityDamage)
                                        : balance.Get(&Main::StealWeaponDamage, &Perk::StealWeaponDamage);
    if (!covers) {
        return;
    }
    ServerEntity& lifeSteal = ContextCompanion::CreateWithParent(server, idFactory, weapon, {.team = true, .ai = true});
    // The weapon's id stored here is what Handle looks up with the damage's sourceId.
    lifeSteal.AddLifeSteal(
        {weapon.entityIdentity().value, balance.Get(&Main::LifeStealPercent, &Perk::LifeStealPercent)});

    // Perks of an unknown specialization are left out here, so they don't reach the throw below.
    // Both specializations can end up on the same entity.
    for (const LifeStealSpecialization specialization :
         balance.FindBranches([](const Perk& perk) -> Maybe<LifeStealSpecialization> {
             return perk.Specialization == LifeStealSpecialization::Unknown ? std::nullopt : Maybe(perk.Specialization);
         })) {
        switch (specialization) {
        case LifeStealSpecialization::Survival:
            // Without extra hit points the component is left off, and healing beyond full health
            // is then not stored on account of this entity.
            if (const float extra = balance.GetFromBranches(&Perk::AdditionalHitPoints, 0.0F); extra > 0) {
                lifeSteal.ReplaceLifeStealSurvivalSpecialization({SaturatingCast<std::uint32_t>(extra)});
            }
            break;
        case LifeStealSpecialization::Destruction:
            lifeSteal.ReplaceLifeStealDestructionSpecialization(
                {balance.GetFromBranches(&Perk::AdditionalDamagePercent),
                 balance.GetFromBranches(&Perk::AdditionalDamageDelay),
                 balance.GetFromBranches(&Perk::DisableLifeSteal)});
            break;
        default:
            // A specialization added to the model needs a case above, or attaching it ends here.
            throw InvalidOperationException(Format("Unexpected life steal specialization: {0}", specialization));
        }
    }
}

/// Gives each new weapon of a robot with life steal its life-steal entities.
class LifeStealServerAttachToWeaponSystemImpl final : public ReactiveSystem<ServerEntity> {
public:
    LifeStealServerAttachToWeaponSystemImpl(Contexts& contexts, const Model::LumoGameConfig& config,
                                            IEntityIdentityFactory& idFactory)
        : ReactiveSystem(contexts.server(),
                         ServerMatcher::AllOf(ServerMatcher::Weapon, ServerMatcher::OwnerId).Added()),
          _server(contexts.server()), _config(config), _idFactory(idFactory) {}

private:
    // AttachLifeSteal reads the owner without checking for it, so the owner must still be there
    // when the reaction runs.
    bool Filter(const ServerEntity& weapon) const override { return weapon.hasWeapon() && weapon.hasOwnerId(); }

    void React(EntityBatch<ServerEntity> weapons) override {
        for (ServerEntity& weapon : weapons) {
            LifeStealServerAttachToWeaponSystem::AttachLifeSteal(_server, _config, _idFactory, weapon);
        }
    }

    ServerContext& _server;
    const Model::LumoGameConfig& _config;
    IEntityIdentityFactory& _idFactory;
};

/// Heals the attacker, and delays a second hit, for each hit of a weapon with life steal.
class LifeStealServerOnDealDamageHandler final : public IExecuteSystem {
public:
    LifeStealServerOnDealDamageHandler(Contexts& contexts, IEntityIdentityFactory& idFactory)
        : _contexts(contexts), _server(contexts.server()), _idFactory(idFactory),
          _damage(contexts.events().GetGroup(EventsMatcher::DamageDoneEvent)) {}

    void Execute() override {
        if (_damage.IsEmpty() || !GameUtils::IsBattleState(_contexts)) {
            return;
        }
        for (const EventsEntity& event : _damage) {
            // Damage marked as an effect neither heals nor causes deferred damage.
            if (const DamageDoneEvent& damage = event.damageDoneEvent(); !damage.isEffect) {
                Handle(damage);
            }
        }
    }

private:
    // Combines all life-steal entities of the weapon. Shares add up, while the longest delay wins:
    // deferred shares of 0.1 after 2 seconds and 0.05 after 3 give 0.15 of the damage after 3
    // seconds.
    void Handle(const DamageDoneEvent& damage) {
        const ServerEntity* found = FindLivingCharacter(_server, damage.sourceActorId);
        if (found == nullptr) {
            return;
        }
        // The helper only hands out a const entity, so it is looked up again by id to get one
        // whose health can be changed.
        ServerEntity& character = *_server.FindEntity(found->entityIdentity().value);
        float deferredPercent = 0;
        float deferredDelay = 0;
        float stealPercent = 0;
        std::uint32_t additionalHealth = 0;
        bool any = false;
        for (const ServerEntity& lifeSteal : _server.GetEntitiesWithLifeSteal(damage.sourceId)) {
            any = true;
            if (lifeSteal.hasLifeStealDestructionSpecialization()) {
                const auto& destruction = lifeSteal.lifeStealDestructionSpecialization();
                deferredDelay = std::max(deferredDelay, destruction.deferredDamageDelay);
                deferredPercent += destruction.deferredDamagePercent;
                // This drops only this entity's own steal share and extra health. Its deferred
                // damage is already counted, and other entities on the weapon still heal.
                if (destruction.disableLifeSteal) {
                    continue;
                }
            }
            stealPercent += lifeSteal.lifeSteal().lifeStealPercent;
            if (lifeSteal.hasLifeStealSurvivalSpecialization()) {
                additionalHealth += lifeSteal.lifeStealSurvivalSpecialization().additionalHealth;
            }
        }
        if (!any) {
            return;
        }
        if (!AlmostZero(deferredPercent)) {
            AddDeferredDamage(damage, character, deferredPercent, deferredDelay);
        }
        if (!AlmostZero(stealPercent)) {
            AddHealth(damage, character, stealPercent, additionalHealth);
        }
    }

    // The share is a fraction, not a number out of 100: 200 damage at 0.25 registers 50 more
    // against the same victim, credited to the same actor and weapon.
    void AddDeferredDamage(const DamageDoneEvent& damage, const ServerEntity& character, float percent, float delay) {
        const auto amount = SaturatingCast<std::uint32_t>(static_cast<float>(damage.damageAmount) * percent);
        if (amount == 0) {
            return;
        }
        _server.CreateEntity().AddDeferredDamage(
            {damage.sourceActorId, damage.sourceId, damage.victimId, damage.damageKind, true, 1, amount, delay});
        // The running total is raised when the damage is registered, not when the delay has
        // passed.
        HealthInfoAggregateComponentCompanion::UpdateOrAddHealthInfoAggregate(
            _server,
            {damage.victimId, character.entityIdentity().value, HealthInfoAggregateKind::RegisteredDeferredDamage},
            character, amount, AggregateSeconds);
    }

    // Heals up to maximum health and passes the rest on if a survival specialization allows it.
    // With 900 of 1000 health and 150 stolen, health becomes 1000, 100 is shown as gained and 50
    // is left over.
    void AddHealth(const DamageDoneEvent& damage, ServerEntity& character, float percent,
                   std::uint32_t additionalHealth) {
        if (!character.hasHealth() || !character.hasMaxHealth()) {
            return;
        }
        const auto stolen = SaturatingCast<std::uint32_t>(static_cast<float>(damage.damageAmount) * percent);
        // Held in 64 bits so that adding the stolen amount can't wrap around and pass for a sum
        // below the maximum.
        const std::uint64_t health = character.health().value;
        const std::uint32_t maxHealth = character.maxHealth().value;
        std::uint32_t gain = stolen;
        if (health + stolen > maxHealth) {
            character.ReplaceHealth({maxHealth});
            // The min keeps the subtraction from wrapping when health is already above the
            // maximum; the gain is then 0.
            gain = static_cast<std::uint32_t>(maxHealth - std::min<std::uint64_t>(health, maxHealth));
            // A limit of zero means no entity that counted towards healing had the survival
            // specialization, so the leftover is dropped.
            if (additionalHealth != 0) {
                AddExtraHealthDamageAbsorber(character, static_cast<std::uint32_t>(health + stolen - maxHealth),
                                             additionalHealth);
            }
        } else {
            character.ReplaceHealth({static_cast<std::uint32_t>(health + stolen)});
        }
        // Only the health really restored is reported. What goes into the absorber isn't part of
        // this total, and a hit at full health adds nothing to it.
        if (gain != 0) {
            const RukEntityId id = character.entityIdentity().value;
            HealthInfoAggregateComponentCompanion::UpdateOrAddHealthInfoAggregate(
                _server, {id, id, HealthInfoAggregateKind::LifeSteal}, character, gain, AggregateSeconds);
        }
    }

    // Stores healing that didn't fit into health. The life-steal absorber is filled first, and
    // what it can't hold goes to a temporary extra-health absorber if the character has one.
    void AddExtraHealthDamageAbsorber(const ServerEntity& character, std::uint32_t overflow,
                                      std::uint32_t additionalHealth) {
        ServerEntity* extra = nullptr;
        ServerEntity* temporary = nullptr;
        for (ServerEntity& child : _server.GetEntitiesWithParent(character.entityIdentity().value)) {
            // Children that absorb damage for someone else, or not at all, are passed over.
            if (!child.hasDamageAbsorber() || child.damageAbsorber().defendId != character.entityIdentity().value) {
                continue;
            }
            // The marker is tested before the priority, so the life-steal absorber can't be taken
            // for the temporary one.
            if (child.isLifeStealDamageAbsorber()) {
                extra = &child;
            } else if (child.damageAbsorber().priority == DamageAbsorbersPriority::TempExtraHealth &&
                       temporary == nullptr) {
                temporary = &child;
            }
        }
        if (extra == nullptr) {
            CreateExtraHealth(character, std::min(overflow, additionalHealth), additionalHealth);
            return;
        }
        // The limit only rises: a weapon with a smaller bonus fills the absorber without shrinking
        // it.
        const std::uint32_t maxHealth = std::max(extra->maxHealth().value, additionalHealth);
        extra->ReplaceMaxHealth({maxHealth});
        // Added in 64 bits for the same reason as health. With 80 of 100 filled and an overflow of
        // 50, the sum is 130, so the absorber ends at 100 and 30 remain for the temporary one.
        const std::uint64_t filled = static_cast<std::uint64_t>(extra->health().value) + overflow;
        extra->ReplaceHealth({static_cast<std::uint32_t>(std::min<std::uint64_t>(filled, maxHealth))});
        if (filled > maxHealth && temporary != nullptr && temporary->hasHealth() && temporary->hasMaxHealth()) {
            const std::uint64_t more = temporary->health().value + (filled - maxHealth);
            // The temporary absorber keeps its own maximum, and anything above that is lost.
            temporary->ReplaceHealth(
                {static_cast<std::uint32_t>(std::min<std::uint64_t>(more, temporary->maxHealth().value))});
        }
    }

    // Both health components must be set here, because later refills read them without checking.
    void CreateExtraHealth(const ServerEntity& character, std::uint32_t health, std::uint32_t maxHealth) {
        ServerEntity& extra =
            ContextCompanion::CreateWithParent(_server, _idFactory, character, {.team = true, .ai = true});
        extra.AddDamageAbsorber({character.entityIdentity().value, DamageAbsorbersPriority::ExtraHealth});
        extra.AddMaxHealth({maxHealth});
        extra.AddHealth({health});
        // This marker is how the next overflow finds the absorber again instead of creating a
        // second one.
        extra.isLifeStealDamageAbsorber(true);
        extra.isActive(true);
        // Replication is asked for component by component, so a component added to this entity
        // later needs its own line here to be replicated too.
        ReplicationUtils::AddReplication<ParentComponent>(extra, ReplicationKind::Public);
        ReplicationUtils::AddReplication<DamageAbsorberComponent>(extra, ReplicationKind::Public);
        ReplicationUtils::AddReplication<MaxHealthComponent>(extra, ReplicationKind::Public);
        ReplicationUtils::AddReplication<HealthComponent>(extra, ReplicationKind::Public);
        ReplicationUtils::AddReplication<LifeStealDamageAbsorberComponent>(extra, ReplicationKind::Public);
        ReplicationUtils::AddReplication<ActiveComponent>(extra, ReplicationKind::Public);
    }

    Contexts& _contexts;
    ServerContext& _server;
    IEntityIdentityFactory& _idFactory;
    Group<EventsEntity>& _damage;
};

} // namespace

// The weapon must have an owner. That owner's character must be spawned, alive and known to the
// config at this moment, otherwise the weapon gets no life steal from this call.
void LifeStealServerAttachToWeaponSystem::AttachLifeSteal(ServerContext& context, const Model::LumoGameConfig& config,
                                                          IEntityIdentityFactory& idFactory, ServerEntity& weapon) {
    const ServerEntity* character = FindLivingCharacter(context, weapon.ownerId().Value);
    if (character == nullptr || !character->hasCharacter()) {
        return;
    }
    const auto* description = config.Characters.Find(character->character().id);
    if (description == nullptr) {
        return;
    }
    // There is no stop after the first match: a character with two life-steal abilities can get
    // two entities on one weapon, and Handle adds them up.
    for (const Engine::BlueprintId& abilityId : (*description)->Abilities) {
        const auto ability = config.Abilities.FindAbility(abilityId);
        if (!ability || !(ability->AbilityKind == Model::AbilityKind::LifeSteal)) {
            continue;
        }
        const auto table = ability->Get(Model::LifeStealAbility::SharedProgression);
        // Level and perk levels are read once, here. The shares stored on the entity don't follow
        // later changes to the character.
        AttachOne(context, idFactory, weapon,
                  table->For(character->character().level, character->character().perksLevels));
    }
}

// The two halves run in different parts of the pipeline and share no state except the life-steal
// entities. Without the first, the damage handler finds none and does nothing.
void LifeStealServerModule::Init(Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                                 IEntityIdentityFactory& idFactory, ServerGamePipeline& pipeline) {
    pipeline.initPartOf.Add<LifeStealServerAttachToWeaponSystemImpl>(contexts, gameConfig, idFactory);
    pipeline.onDamage.Add<LifeStealServerOnDealDamageHandler>(contexts, idFactory);
}

} // namespace Qel::Lumo::Shared
