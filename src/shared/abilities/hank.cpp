/*
 * Makes a robot stand still for a moment, then gives it a temporary shield and a changed speed
 * until a timer runs out or the shield is emptied. On the client, Use blocks movement input and
 * selects a move behaviour that holds the character for stopTime. On the server, activation starts
 * a timer over both phases and adds the speed factor; once stopTime has passed, a separate entity
 * is created to absorb damage. HankAbilityComponent holds the numbers and the id of that entity,
 * and is filled from a table by the factory or from a template by the init system.
 */
#include "shared/abilities/hank.h"

#include "base/exceptions.h"
#include "base/fields.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/abilities/abilities.h"
#include "shared/abilities/ability_components.h"
#include "shared/abilities/activation_components.h"
#include "shared/abilities/combat_ability_components.h"
#include "shared/abilities/cooldown_components.h"
#include "shared/abilities/server_activation.h"
#include "shared/abilities/template_abilities.h"
#include "shared/combat/damage_utils.h"
#include "shared/damage/damage_components.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/destroy_companion.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/replication_utils.h"
#include "shared/entities/twins.h"
#include "shared/foundation/log.h"
#include "shared/input/input_components.h"
#include "shared/motion/physics_utils.h"
#include "shared/motion/speed_factors.h"
#include "shared/physics/movement_components.h"
#include "shared/physics/transform_components.h"
#include "shared/players/player_components.h"
#include "shared/simulation/client_game_builder.h"
#include "shared/simulation/server_game_pipeline.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Abilities.Hank");

namespace MoveBehaviours = PhysicsMoveBehaviourCollectionComponentCompanion;

// Takes its conduct, Instance() included, from the base class. SetUpOnServer attaches the instance
// to the ability by reference, without a copy.
class ServerHankActivationRestriction final : public WhileActiveRestriction<ServerHankActivationRestriction> {};

// The common end of the table and template routes. The restriction is added, not replaced, so this
// should run once for an ability.
void SetUpOnServer(ServerEntity& ability) {
    ability.AddActivationRestriction(
        {AnyRef<IActivationRestriction>::Static(ServerHankActivationRestriction::Instance())});
    ability.isManualCooldown(true);
    // The client copies its own HankAbility from the server entity, so the component must be
    // replicated.
    ReplicationUtils::AddReplication<HankAbilityComponent>(ability, ReplicationKind::Public);
}

// Binds the HankPrepare kind on this character to a behaviour that knows this ability.
// SetPreparingState later selects it by kind alone, so this has to have run before the first use.
void DefinePreparing(ClientEntity& character, ClientEntity& ability) {
    MoveBehaviours::DefinePhysicsBehaviour(character, PhysicsMoveBehaviourKind::HankPrepare,
                                           std::make_shared<HankPreparingMoveBehaviour>(&ability));
}

bool IsPreparing(const ClientEntity& character) {
    return character.hasPhysicsMoveBehaviour() &&
           character.physicsMoveBehaviour().behaviourKind == PhysicsMoveBehaviourKind::HankPrepare;
}

// A block that is already there is kept, with no more than a debug message, so a repeated call
// does no harm. The level is checked first to spare the look at the move behaviour when debug
// logging is off.
void BlockInput(const ClientEntity& character, ClientEntity& ability) {
    if (!ability.hasBlockMovementInputOf()) {
        ability.AddBlockMovementInputOf({character.entityIdentity().value});
    } else if (Log.IsDebugEnabled()) {
        Log.Debug("Hank ability already blocks character move input (character_move_behaviour={0})",
                  character.hasPhysicsMoveBehaviour() ? character.physicsMoveBehaviour().behaviourKind
                                                      : PhysicsMoveBehaviourKind::Unknown);
    }
}

// Sets up the three things that HankPreparingMoveBehaviour::Execute takes away when the wait is
// over: the input block, the behaviour kind and the countdown. Without the countdown, the
// behaviour would remove itself on its first run. The ability must already have its HankAbility,
// as stopTime is read from it.
void SetPreparingState(ClientEntity& character, ClientEntity& ability) {
    BlockInput(character, ability);
    character.ReplacePhysicsMoveBehaviour({PhysicsMoveBehaviourKind::HankPrepare});
    ability.ReplaceHankPreparingState({ability.hankAbility().stopTime});
}

class ServerHankInitAbilitySystem final : public InitCharacterAbilityBase {
public:
    ServerHankInitAbilitySystem(Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                                IEntityIdentityFactory& idFactory)
        : InitCharacterAbilityBase(contexts, gameConfig, idFactory, &ClientEntity::hasHankAbility) {}

private:
    // The blueprint's component is copied whole, and EnrichMetaData leaves its absorberId empty,
    // so the new ability starts without a shield. The cooldown is set here because the factory's
    // ServerCreateCooldown serves only the table route.
    void InitAbility(Contexts&, ServerEntity&, ServerEntity& ability, const ClientEntity& blueprint) override {
        ability.ReplaceHankAbility(blueprint.hankAbility());
        SetUpOnServer(ability);
        ability.ReplaceCooldownDescription({SimpleCooldownDescription{blueprint.hankAbility().cooldown}});
    }
};

class ServerHankAbilityOnActivateSystem final : public IExecuteSystem {
public:
    explicit ServerHankAbilityOnActivateSystem(Contexts& contexts)
        : _activated(contexts.server().GetGroup(
              ServerMatcher::AllOf(ServerMatcher::HankAbility, ServerMatcher::ActivatedInThisFrame))) {}

    void Execute() override {
        for (ServerEntity& ability : _activated) {
            // The timer covers standing and shield together: a stopTime of 1.5 and a duration of 6
            // give 7.5 seconds. Both timer values start at this total, so their difference is the
            // time that has passed, which ActivateAfterTimer relies on.
            const float time = ability.hankAbility().stopTime + ability.hankAbility().duration;
            ability.ReplaceAutoDeactivate({time, time});
            ability.isActive(true);
        }
    }

private:
    Group<ServerEntity>& _activated;
};

/// The factor is there from the activation on; while the robot prepares, its move behaviour is immune to it.
class ServerHankAbilitySpeedChangeSystem final : public IExecuteSystem {
public:
    // Parent and EntityIdentity are in both matchers because Execute reads them without a check.
    explicit ServerHankAbilitySpeedChangeSystem(Contexts& contexts)
        : _server(contexts.server()),
          _activated(
              _server.GetGroup(ServerMatcher::AllOf(ServerMatcher::HankAbility, ServerMatcher::ActivatedInThisFrame,
                                                    ServerMatcher::Parent, ServerMatcher::EntityIdentity))),
          _deactivated(
              _server.GetGroup(ServerMatcher::AllOf(ServerMatcher::HankAbility, ServerMatcher::DeactivatedInThisFrame,
                                                    ServerMatcher::Parent, ServerMatcher::EntityIdentity))) {}

    void Execute() override {
        // Additions come before removals, so an ability that starts and ends within one frame
        // leaves no factor behind. The ability's own id is the key, and removal touches no other
        // factor on the robot.
        for (const ServerEntity& ability : _activated) {
            PhysicsMoveSpeedFactorComponentHelper::AddSpeedFactor(
                _server, ability.parent().Value, ability.entityIdentity().value, ability.hankAbility().speedFactor);
        }
        for (const ServerEntity& ability : _deactivated) {
            PhysicsMoveSpeedFactorComponentHelper::RemoveSpeedFactor(_server, ability.parent().Value,
                                                                     ability.entityIdentity().value);
        }
    }

private:
    ServerContext& _server;
    Group<ServerEntity>& _activated;
    Group<ServerEntity>& _deactivated;
};

/// Makes the shield once the robot has stood for its time, and ends the ability when enemies have emptied it.
class ServerHankAbilityDamageAbsorbSystem final : public IExecuteSystem {
public:
    // Only the first group needs the timer. An emptied shield is looked for on any Hank ability,
    // whether or not its timer is still there.
    ServerHankAbilityDamageAbsorbSystem(Contexts& contexts, IEntityIdentityFactory& idFactory)
        : _server(contexts.server()), _idFactory(idFactory),
          _timed(_server.GetGroup(
              ServerMatcher::AllOf(ServerMatcher::HankAbility, ServerMatcher::AutoDeactivate, ServerMatcher::Parent))),
          _all(_server.GetGroup(ServerMatcher::HankAbility)),
          _deactivated(_server.GetGroup(ServerMatcher::AllOf(
              ServerMatcher::HankAbility, ServerMatcher::DeactivatedInThisFrame, ServerMatcher::Parent))) {}

    // The order matters. Clearing absorberId first would let ActivateAfterTimer make a second
    // shield in the frame in which the ability ends, if its timer still exists.
    void Execute() override {
        ActivateAfterTimer();
        UpdateForDamageAbsorb();
        UpdateForDeactivated();
    }

private:
    void ActivateAfterTimer() {
        for (ServerEntity& ability : _timed) {
            HankAbilityComponent& hank = ability.hankAbility();
            const AutoDeactivateComponent& timer = ability.autoDeactivate();
            // The empty absorberId lets this happen once per activation. With a stopTime of 1.5
            // and a full time of 7.5, the shield appears when 6 seconds or less remain, since 7.5
            // - 6 = 1.5.
            if (!hank.absorberId && timer.fullTime - timer.timeTillDeactivation >= hank.stopTime) {
                hank.absorberId = AddAbsorber(ability.parent().Value, hank.temporaryHp, hank.duration);
            }
        }
    }

    // Creates the shield as a child entity of the character and returns its id, not a pointer,
    // because the entity can be destroyed before the ability looks for it again. The character
    // must exist.
    RukEntityId AddAbsorber(RukEntityId characterId, int temporaryHp, float duration) {
        const ServerEntity& character = *Ref<ServerEntity>(_server.FindEntity(characterId));
        ServerEntity& shield =
            ContextCompanion::CreateWithParent(_server, _idFactory, character, {.team = true, .ai = true});
        // A negative value would wrap to a huge number in the cast, so it becomes 0. A shield with
        // 0 health counts as emptied in UpdateForDamageAbsorb.
        const auto hitPoints = static_cast<std::uint32_t>(std::max(temporaryHp, 0));
        shield.AddDamageAbsorber({characterId, DamageAbsorbersPriority::TempExtraHealth});
        shield.AddMaxHealth({hitPoints});
        shield.AddHealth({hitPoints});
        // The shield also has a time limit of its own. It lasts for duration, which is what
        // remains of the ability's timer when the standing phase ends.
        DestroyCompanion::DestroyAfter(shield, duration);
        shield.isActive(true);
        ReplicationUtils::AddReplication<ParentComponent>(shield, ReplicationKind::Public);
        ReplicationUtils::AddReplication<DamageAbsorberComponent>(shield, ReplicationKind::Public);
        ReplicationUtils::AddReplication<MaxHealthComponent>(shield, ReplicationKind::Public);
        ReplicationUtils::AddReplication<HealthComponent>(shield, ReplicationKind::Public);
        ReplicationUtils::AddReplication<ActiveComponent>(shield, ReplicationKind::Public);
        return shield.entityIdentity().value;
    }

    void UpdateForDamageAbsorb() {
        for (ServerEntity& ability : _all) {
            const Maybe<RukEntityId> absorberId = ability.hankAbility().absorberId;
            ServerEntity* shield = absorberId ? _server.FindEntity(*absorberId) : nullptr;
            // An id without an entity means that the shield has expired or was destroyed earlier,
            // which is no reason to interrupt the ability. A shield that exists but has no health
            // component is treated as emptied.
            if (shield == nullptr || (shield->hasHealth() && shield->health().value > 0)) {
                continue;
            }
            // Only a request: absorberId stays set until the deactivation mark appears, so no new
            // shield is made in between. With the old one destroyed, later runs find no entity and
            // do not ask again.
            ActivationUtils::RequestInternalDeactivation(ability, DeactivationReason::Interrupted);
            DestroyCompanion::DestroyImmediately(*shield);
        }
    }

    // Without this, the guard in ActivateAfterTimer would hold back the shield of the next
    // activation.
    void UpdateForDeactivated() {
        for (ServerEntity& ability : _deactivated) {
            ability.hankAbility().absorberId = std::nullopt;
        }
    }

    ServerContext& _server;
    IEntityIdentityFactory& _idFactory;
    Group<ServerEntity>& _timed;
    Group<ServerEntity>& _all;
    Group<ServerEntity>& _deactivated;
};

class ServerHankRemoveAbilityOnParentDeathSystem final : public ReactiveSystem<ServerEntity> {
public:
    explicit ServerHankRemoveAbilityOnParentDeathSystem(Contexts& contexts)
        : ReactiveSystem(contexts.server(), ServerMatcher::Dead.Added()), _server(contexts.server()) {}

private:
    // Dead is tested again because the entity may have changed between being collected and being
    // handled. React needs the identity for its lookup of children.
    bool Filter(const ServerEntity& entity) const override { return entity.hasDead() && entity.hasEntityIdentity(); }

    void React(EntityBatch<ServerEntity> dead) override {
        for (const ServerEntity& character : dead) {
            const RukEntityId id = character.entityIdentity().value;
            for (ServerEntity& child : _server.GetEntitiesWithParent(id)) {
                if (child.hasHankAbility()) {
                    // The factor has to go before the ability does. A destroyed ability no longer
                    // turns up in the deactivated group of ServerHankAbilitySpeedChangeSystem, and
                    // its id is needed as the key.
                    PhysicsMoveSpeedFactorComponentHelper::RemoveSpeedFactor(_server, id, child.entityIdentity().value);
                    DestroyCompanion::DestroyImmediately(child);
                }
            }
        }
    }

    ServerContext& _server;
};

/// Notes the Hanks that come from templates, since no factory finishes those.
class ClientHankAbilityScheduleInitSystem final : public ClientScheduleTemplateAbilityInitSystem {
public:
    // The request holds only the id of the server's ability. ClientHankAbilityInitSystem reads it
    // back from there and finishes the client's copy.
    explicit ClientHankAbilityScheduleInitSystem(Contexts& contexts)
        : ClientScheduleTemplateAbilityInitSystem(
              contexts, ServerMatcher::Ability.Added(), &ServerEntity::hasHankAbility,
              [](ClientEntity& request, RukEntityId id) { request.AddClientHankAbilityInitRequest({id}); }, true) {}
};

class ClientHankAbilityInitSystem final : public ClientTemplateAbilityInitSystem {
public:
    explicit ClientHankAbilityInitSystem(Contexts& contexts)
        : ClientTemplateAbilityInitSystem(
              contexts, ClientMatcher::ClientHankAbilityInitRequest,
              [](const ClientEntity& request) { return request.clientHankAbilityInitRequest().abilityEntityId; }) {}

private:
    // Without a server twin the ability gets no numbers here; EmbedToCharacter can still fetch
    // them if it finds the twin.
    void Complete(ClientEntity& ability, const ServerEntity* mirror) override {
        if (mirror != nullptr) {
            ability.ReplaceHankAbility(mirror->hankAbility());
        }
    }
};

} // namespace

HankAbilityBehavior& HankAbilityBehavior::Instance() {
    static HankAbilityBehavior instance;
    return instance;
}

// Refusing a character that is already preparing keeps a second use from setting the countdown
// back to stopTime.
bool HankAbilityBehavior::IsAbilityCanBeUsed(Contexts&, ClientEntity& character, ClientEntity&) const {
    return character.hasGrounded() && !IsPreparing(character);
}

void HankAbilityBehavior::EmbedToCharacter(const Model::LumoGameConfig&, Contexts& contexts, ClientEntity& character,
                                           ClientEntity& ability) const {
    // Numbers that are already there are kept. The behaviour below is defined either way, as it
    // needs only the ability entity.
    if (!ability.hasHankAbility()) {
        if (const ServerEntity* mirror = FindTwin(ability, contexts); mirror != nullptr && mirror->hasHankAbility()) {
            ability.AddHankAbility(mirror->hankAbility());
        }
    }
    DefinePreparing(character, ability);
}

void HankAbilityBehavior::Use(Contexts& contexts, ClientEntity& character, ClientEntity& ability) {
    // This is the twin of the character, not of the ability. If it is missing or dead, the method
    // returns before anything is set, so the character is not left with its input blocked.
    const ServerEntity* mirror = FindTwin(character, contexts);
    if (mirror == nullptr || mirror->hasDead()) {
        Log.Warn("Hank ability activation on dead character");
        return;
    }
    SetPreparingState(character, ability);
}

HankPreparingMoveBehaviour::HankPreparingMoveBehaviour(ClientEntity* ability) {
    if (ability == nullptr) {
        throw ArgumentNullException("ability can't be null.");
    }
    // Execute tests this reference before using it, since the behaviour can outlive the ability.
    _ability = *ability;
}

void HankPreparingMoveBehaviour::Execute(Contexts&, ClientEntity& entity, const InputComponent&, float deltaTime) {
    // With the ability or its countdown gone there is nothing to wait for, so the character gets
    // its normal movement back.
    if (!_ability || !_ability->hasHankPreparingState()) {
        entity.RemovePhysicsMoveBehaviour();
        return;
    }
    // A reference into the component, so the assignment below stores the remaining time. From a
    // delay of 0.05 with steps of 0.02, the first two runs leave 0.03 and 0.01 and the third ends
    // the wait.
    float& delay = _ability->hankPreparingState().delay;
    if (const float left = delay - deltaTime; left > 0) {
        delay = left;
        // The walk's last push would carry it on.
        EntityUtils::SafeRemoveComponent<AccelerationComponent>(entity);
        entity.ReplaceVelocity({Vector3::Zero});
        return;
    }
    // Undoes SetPreparingState. Once the behaviour is removed, IsPreparing is false and the
    // ability may be used again.
    _ability->RemoveHankPreparingState();
    EntityUtils::SafeRemoveComponent<BlockMovementInputOfComponent>(*_ability);
    entity.RemovePhysicsMoveBehaviour();
}

CooldownDescription HankAbilityFactory::ServerCreateCooldown(const AbilityFactoryServerContext& context) const {
    return SimpleCooldown(context);
}

void HankAbilityFactory::ServerEnrichAbility(const AbilityFactoryServerContext& context) const {
    const Progression balance = GetAbilityProgression(context);
    // Assigns the whole component, so absorberId, which is not listed, goes back to its default
    // and the ability begins without a shield.
    EntityUtils::GetOrAdd<HankAbilityComponent>(context.Ability) = {
        .duration = balance.Get([](auto& row) { return row.Duration; }),
        .cooldown = balance.Get([](auto& row) { return row.CooldownSeconds; }),
        .stopTime = balance.Get([](auto& row) { return row.StopTime; }),
        .temporaryHp = balance.Get([](auto& row) { return row.TemporaryHp; }),
        .speedFactor = balance.Get([](auto& row) { return row.SpeedFactor; }),
    };
    SetUpOnServer(context.Ability);
}

// Copies the numbers from the server entity, not the table, so that entity must already have its
// HankAbility.
void HankAbilityFactory::ClientEnrichAbility(const AbilityFactoryClientContext& context) const {
    context.AbilityOnClient.ReplaceHankAbility(context.AbilityOnServer.hankAbility());
    DefinePreparing(context.CharacterOnClient, context.AbilityOnClient);
}

void HankEngineAbilityDescription::Describe(Fields& fields) {
    EngineAbilityBase::Describe(fields);
    fields("duration", duration);
    fields("cooldown", cooldown);
    fields("stopTime", stopTime);
    fields("temporaryHp", temporaryHp);
    fields("speedFactor", speedFactor);
}

const AbilityId& HankEngineAbilityDescription::Id() const {
    return Abilities::Hank;
}

const ComponentType* HankEngineAbilityDescription::EnrichMetaData(ClientEntity& metaDataHolder) const {
    // The values are positional and must follow the field order of HankAbilityComponent, where a
    // swap of two floats would compile unnoticed. The last, empty one is absorberId. The
    // component's presence on the blueprint is what ServerHankInitAbilitySystem looks for.
    metaDataHolder.ReplaceHankAbility({duration, cooldown, stopTime, temporaryHp, speedFactor, {}});
    return &ComponentType::Of<HankAbilityComponent>();
}

void ServerHankAbilityGameModule::Init(Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                                       IEntityIdentityFactory& idFactory, ServerGamePipeline& pipeline) {
    // The timer system is added ahead of the absorb system, which reads that timer. If they run in
    // this order, a stopTime of 0 brings the shield in the frame of activation.
    pipeline.initPartOf.Add<ServerHankInitAbilitySystem>(contexts, gameConfig, idFactory);
    pipeline.serviceAbility.Add<ServerHankAbilityOnActivateSystem>(contexts);
    pipeline.serviceAbility.Add<ServerHankAbilitySpeedChangeSystem>(contexts);
    pipeline.serviceAbility.Add<ServerHankAbilityDamageAbsorbSystem>(contexts, idFactory);
    pipeline.cleanupOnDead.Add<ServerHankRemoveAbilityOnParentDeathSystem>(contexts);
}

void ClientHankAbilityGameModule::Init(Contexts& contexts, ClientGameBuilder& gameBuilder) {
    // The system that handles requests is added before the one that makes them. Run in this order,
    // a request is handled on the pass after the one that noted it.
    gameBuilder.initAbilities.Add<ClientHankAbilityInitSystem>(contexts);
    gameBuilder.initAbilities.Add<ClientHankAbilityScheduleInitSystem>(contexts);
}

} // namespace Qel::Lumo::Shared
