/*
 * Runs two kinds of shield, each an entity that absorbs damage for its robot. The energy shield is
 * up from the start: a hit takes its regeneration away and puts it on cooldown, and once the
 * cooldown is gone another system gives the regeneration back. The passive shield is raised and
 * dropped by its robot's measured speed. The creating systems add the records by which the others
 * find their shields.
 */
#include "shared/abilities/passive_shields.h"

#include <utility>

#include "base/fields.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "meta_model/items/attributes.h"
#include "shared/abilities/activation_components.h"
#include "shared/abilities/passive_attributes.h"
#include "shared/abilities/template_abilities.h"
#include "shared/combat/damage_utils.h"
#include "shared/damage/damage_components.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/event_processing.h"
#include "shared/entities/replication_utils.h"
#include "shared/loadout/cooldown.h"
#include "shared/loadout/mobility_perk.h"
#include "shared/physics/transform_components.h"
#include "shared/services/time_service.h"
#include "shared/services/time_systems.h"
#include "shared/simulation/server_game_pipeline.h"

namespace Qel::Lumo::Shared {
namespace {

template <class... Records>
void Publish(ServerEntity& entity) {
    (ReplicationUtils::AddReplication<Records>(entity, ReplicationKind::Public), ...);
}

// The shield must already have its parent, whose id becomes the defended one. No active flag is
// set here: the energy shield's caller does that, and the passive one waits for
// ServerPassiveShieldActivationSystem.
void MakeAbsorber(ServerEntity& shield, int priority, std::uint32_t hitPoints, std::uint32_t maxHitPoints) {
    shield.AddDamageAbsorber({shield.parent().Value, priority});
    shield.AddMaxHealth({maxHitPoints});
    shield.AddHealth({hitPoints});
    Publish<ParentComponent, DamageAbsorberComponent, MaxHealthComponent, HealthComponent, ActiveComponent>(shield);
}

// Builds the energy shield on the ability entity and leaves its id on the robot, by which the
// damage handler gets from a victim to its shield.
class ServerCreateSelfEnergyShieldSystem final : public InitCharacterAbilityBase {
public:
    ServerCreateSelfEnergyShieldSystem(Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                                       IEntityIdentityFactory& idFactory)
        : InitCharacterAbilityBase(contexts, gameConfig, idFactory, &ClientEntity::hasSelfEnergyShield) {}

private:
    void InitAbility(Contexts&, ServerEntity& character, ServerEntity& energyShield,
                     const ClientEntity& blueprint) override {
        const auto& keys = Model::MetaPredefinedAttributes::EnergyShield;
        const PassiveAttributes attributes(GameConfig(), character);
        SelfEnergyShieldComponent settings = blueprint.selfEnergyShield();
        attributes.Read(keys.HitPoints, settings.hitPoints);
        attributes.Read(keys.Cooldown, settings.disableOnDamageCooldown);
        attributes.Read(keys.HitPointsPerTick, settings.regenerateHitPointsPerTick);
        attributes.Read(keys.TickTime, settings.regenerateTickTime);

        energyShield.AddSelfEnergyShield(settings);
        // Starts as if fully refilled, so that the first break can already fire the perk.
        energyShield.AddHealthRegenerationReachedLevel({static_cast<int>(settings.hitPoints)});
        energyShield.isActive(true);
        MakeAbsorber(energyShield, DamageAbsorbersPriority::EnergyShield, settings.hitPoints, settings.hitPoints);
        Publish<EntityIdentityComponent, OwnerIdComponent, TeamComponent, SelfEnergyShieldComponent>(energyShield);
        EntityUtils::GetOrAdd<SelfEnergyShieldRefComponent>(character, ReplicationKind::Public).id =
            energyShield.entityIdentity().value.Value();
        // The perk check looks only at the shield, so the robot's trigger is copied over to it.
        if (const auto* trigger = character.Find<SelfEnergyShieldFactionPerkTriggerDescriptionComponent>()) {
            energyShield.Replace(*trigger);
        }
    }
};

/// Lets a shield regenerate once its pause is over.
class ServerSelfEnergyShieldEnableRegenerationSystem final : public IExecuteSystem {
public:
    // A new shield has neither of the excluded records, so it is picked up as well. Adding the
    // regeneration takes it out of the group until a hit removes it again.
    explicit ServerSelfEnergyShieldEnableRegenerationSystem(Contexts& contexts)
        : _rested(contexts.server().GetGroup(
              ServerMatcher::AllOf(ServerMatcher::SelfEnergyShield)
                  .NoneOf(ServerMatcher::SimpleCooldown, ServerMatcher::HealthRegeneration))) {}

    void Execute() override {
        for (ServerEntity& shield : _rested) {
            const SelfEnergyShieldComponent& settings = shield.selfEnergyShield();
            shield.AddHealthRegeneration({settings.regenerateHitPointsPerTick, settings.regenerateTickTime});
            // RemoveRegeneration leaves the tick alone, so an old one may still be running.
            // Restarting it counts the interval from the end of the pause.
            TickTimeCompanion::StopTick(shield);
            TickTimeCompanion::StartTick(shield, settings.regenerateTickTime);
        }
    }

private:
    Group<ServerEntity>& _rested;
};

/// Pauses the regeneration when the robot is hit, and fires the mobility perk when the shield breaks.
class ServerSelfEnergyShieldDisableRegenerationSystem final : public EventSystem<DamageDoneEvent> {
public:
    explicit ServerSelfEnergyShieldDisableRegenerationSystem(Contexts& contexts)
        : EventSystem(contexts), _contexts(contexts) {}

private:
    // Handles each hit on a robot that has an energy shield, also those that land when it is
    // already broken.
    void OnEvent(const DamageDoneEvent& event) override {
        const ServerEntity* character = _contexts.server().FindEntity(event.victimId);
        ServerEntity* shield = character != nullptr && character->hasSelfEnergyShieldRef()
                                   ? _contexts.server().FindEntity(RukEntityId(character->selfEnergyShieldRef().id))
                                   : nullptr;
        if (shield == nullptr) {
            return;
        }
        if (shield->health().value == 0) {
            // The check must come before the level is reset below. With a barrier above zero,
            // further hits on the broken shield then find a level of 0 and do not fire the perk
            // again.
            if (IsFactionTriggerEnabled(*shield)) {
                MobilityPerkUtils::TryActivateMobilityPerk(*character, _contexts);
            }
            shield->healthRegenerationReachedLevel().value = 0;
        }
        RemoveRegeneration(*shield);
    }

    /// Only a shield that has refilled far enough since it last broke fires the perk again.
    static bool IsFactionTriggerEnabled(const ServerEntity& shield) {
        const auto* trigger = shield.Find<SelfEnergyShieldFactionPerkTriggerDescriptionComponent>();
        // The barrier is a share of full health: with 0.5 and a maximum of 200, a level of 120
        // reaches the needed 100, while 80 does not.
        return trigger != nullptr && trigger->energyShieldBarrier * static_cast<float>(shield.maxHealth().value) <=
                                         static_cast<float>(shield.healthRegenerationReachedLevel().value);
    }

    static void RemoveRegeneration(ServerEntity& shield) {
        constexpr float MinPause = 0.0001F;
        // A shorter pause counts as none, and the shield regenerates on through hits.
        if (const float pause = shield.selfEnergyShield().disableOnDamageCooldown; pause >= MinPause) {
            // The two steps belong together: without the cooldown the enabling system would give
            // the regeneration back on its next run, and without the removal it would go on during
            // the pause.
            EntityUtils::SafeRemoveComponent<HealthRegenerationComponent>(shield);
            Cooldown::PutOnCooldown(shield, pause);
        }
    }

    Contexts& _contexts;
};

// Gives the robot a passive shield as a child entity. The hit points come straight from the
// blueprint, with no lookup of configured attributes.
class ServerCreatePassiveShieldsSystem final : public InitPartOfCharacterBase {
public:
    ServerCreatePassiveShieldsSystem(Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                                     IEntityIdentityFactory& idFactory)
        : InitPartOfCharacterBase(contexts, gameConfig, &ClientEntity::hasPassiveShieldActivationSettings),
          _idFactory(idFactory) {}

private:
    void CreatePart(Contexts& contexts, ServerEntity& character, const ClientEntity& blueprint) override {
        const PassiveShieldActivationSettingsComponent& settings = blueprint.passiveShieldActivationSettings();
        ServerEntity& shield =
            ContextCompanion::CreateWithParent(contexts.server(), _idFactory, character, {.team = true, .ai = true});
        shield.isPassiveShield(true);
        shield.AddPassiveShieldActivationSettings(settings);
        MakeAbsorber(shield, DamageAbsorbersPriority::PassiveShield, settings.initialHitPoints, settings.maxHitPoints);
        Publish<PassiveShieldComponent>(shield);
    }

    IEntityIdentityFactory& _idFactory;
};

/// Raises the passive shields of robots that have stood still long enough, and drops those of robots that move.
class ServerPassiveShieldActivationSystem final : public IExecuteSystem {
public:
    ServerPassiveShieldActivationSystem(Contexts& contexts, const ITimeService& time)
        : _server(contexts.server()), _shields(_server.GetGroup(ServerMatcher::PassiveShield)), _time(time) {}

    void Execute() override {
        for (ServerEntity& shield : _shields) {
            // Read as const: a record handed out for writing is sent again.
            const ServerEntity& seen = shield;
            // Tested first, so a broken shield goes down even when its robot is dead or gone.
            if (seen.health().value == 0) {
                shield.isActive(false);
                continue;
            }
            const ServerEntity* character = _server.FindEntity(seen.damageAbsorber().defendId);
            if (character == nullptr || character->hasDead() || !character->hasPosition()) {
                continue;
            }
            if (shield.hasPassiveShieldState()) {
                Measure(shield, character->position().value);
            } else {
                // The first run only notes where the robot is, as there is no earlier position to
                // measure a step from.
                shield.AddPassiveShieldState({.lastGuardPosition = character->position().value});
            }
        }
    }

private:
    /// Seconds over which the speed is averaged, since positions arrive in steps.
    static constexpr float MeasureDistanceTime = 0.5F;

    // Sums the path over a window of at least MeasureDistanceTime, then judges the average speed,
    // so the shield changes only when a window ends.
    void Measure(ServerEntity& shield, Vector3 position) const {
        PassiveShieldStateComponent& state = shield.passiveShieldState();
        // The exchange stores the new position and hands back the old one. Movement back and forth
        // adds up, even if the robot ends where it began.
        state.defendDistance += Distance(std::exchange(state.lastGuardPosition, position), position);
        state.defendDistanceMeasureTime += _time.TimeSinceLastFrameSeconds();
        if (state.defendDistanceMeasureTime < MeasureDistanceTime) {
            return;
        }

        const PassiveShieldActivationSettingsComponent& settings =
            std::as_const(shield).passiveShieldActivationSettings();
        // The time that really passed, which a long frame can stretch. The check above keeps it at
        // 0.5 or more, so the division below has no zero.
        const float seconds = std::exchange(state.defendDistanceMeasureTime, 0);
        // A path of 1.5 in 0.5 seconds is a speed of 3, which counts as moving for a threshold of
        // 3 or less.
        if (std::exchange(state.defendDistance, 0) / seconds >= settings.speedThreshold) {
            state.standsStillTime = 0;
            shield.isActive(false);
        } else if (!shield.isActive() && (state.standsStillTime += seconds) >= settings.timeWithoutMove) {
            // The wait grows by whole windows, and only while the shield is down. With a
            // timeWithoutMove of 1.2 and windows of 0.5 it goes 0.5, 1.0, 1.5, and the shield
            // rises at the third. Clearing it makes the next wait start from nothing.
            state.standsStillTime = 0;
            shield.isActive(true);
        }
    }

    ServerContext& _server;
    Group<ServerEntity>& _shields;
    const ITimeService& _time;
};

} // namespace

void SelfEnergyShieldDescription::Describe(Fields& fields) {
    fields("hitPoints", _settings.hitPoints);
    fields("disableOnDamageCooldown", _settings.disableOnDamageCooldown);
    fields("regenerateTickTime", _settings.regenerateTickTime);
    fields("regenerateHitPointsPerTick", _settings.regenerateHitPointsPerTick);
}

// The record put here is what the creating system's hasSelfEnergyShield test looks for.
const ComponentType* SelfEnergyShieldDescription::EnrichMetaData(ClientEntity& metaDataHolder) const {
    metaDataHolder.Replace(_settings);
    return &ComponentType::Of<SelfEnergyShieldComponent>();
}

void ServerSelfEnergyShieldGameModule::Init(Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                                            IEntityIdentityFactory& idFactory, ServerGamePipeline& pipeline) {
    pipeline.initPartOf.Add<ServerCreateSelfEnergyShieldSystem>(contexts, gameConfig, idFactory);
    pipeline.serviceAbility.Add<ServerSelfEnergyShieldEnableRegenerationSystem>(contexts);
    pipeline.events.Add<ServerSelfEnergyShieldDisableRegenerationSystem>(contexts);
}

// Needs the time service to measure speed, and no event system: hits matter to this shield only
// through its health.
void ServerPassiveShieldGameModule::Init(Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                                         IEntityIdentityFactory& idFactory, const ITimeService& time,
                                         ServerGamePipeline& pipeline) {
    pipeline.initPartOf.Add<ServerCreatePassiveShieldsSystem>(contexts, gameConfig, idFactory);
    pipeline.serviceAbility.Add<ServerPassiveShieldActivationSystem>(contexts, time);
}

} // namespace Qel::Lumo::Shared
