/*
 * Draws weapon effects as particles of shared systems, tied to entities by an effect id written
 * into the particles whose position is controlled. The preloader starts the loading, the spawn
 * system turns requests into tagged particles, and the update system reads the tags back to move
 * the particles or end them. Spawn and update share ProjectileEffectsManager, whose counts rise at
 * emission, fall when particles end and feed the cap per weapon. ScheduleDestroyOfProjectileEffect
 * reaches the update system through EffectDestroyScheduledComponent, which names a system by its
 * index in ChildSystems.
 */
#include "shared/weapons/effects/effects_as_particles.h"

#include "base/random.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/scene/debug_lines.h"
#include "platform/scene/scene_world.h"
#include "shared/entities/entity_utils.h"
#include "shared/foundation/collection_extensions.h"
#include "shared/foundation/debug_shapes.h"
#include "shared/foundation/log.h"
#include "shared/foundation/math_utils.h"
#include "shared/physics/transform_components.h"
#include "shared/services/time_components.h"
#include "shared/views/game_layers.h"
#include "shared/views/view_controller.h"
#include "shared/views/weapon_views.h"
#include "shared/weapons/effect_components.h"
#include "shared/weapons/effects/effect_controllers_factory.h"
#include "shared/weapons/effects/particle_effect.h"
#include "shared/weapons/effects/projectile_effects_manager.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Projectiles.ClientSpawnEffectsAsParticleSystem");

/// Enough for a streak to point along, too little to move it.
constexpr float OrientingSpeed = 0.001F;

// Decides by chance whether a capped system draws one more effect of the weapon. With a cap of 8
// and 4 alive, fill is 0.5, and a curve value of 0.3 there lets about three in ten through. Above
// the cap, or with an empty curve, the system emits nothing; a cap below 1 means no limit.
bool MayEmit(const ParticleEffectSystem& system, int liveEffects) {
    if (system.maxEffectsPerWeapon < 1) {
        return true;
    }
    const float fill = static_cast<float>(liveEffects) / static_cast<float>(system.maxEffectsPerWeapon);
    return fill <= 1 && !system.maxEffectCurve.IsEmpty() &&
           system.maxEffectCurve.Evaluate(fill) >= Random::Shared().NextFloat();
}

/// The first particle that asks takes the mark.
bool IsEffectDestroyScheduled(ClientEntity& entity, int systemIndex) {
    if (!entity.hasEffectDestroyScheduled() || !entity.effectDestroyScheduled().destroyedEffects.erase(systemIndex)) {
        return false;
    }
    // The component goes with its last index, so while it is present some system is still marked.
    if (entity.effectDestroyScheduled().destroyedEffects.empty()) {
        entity.RemoveEffectDestroyScheduled();
    }
    return true;
}

} // namespace

ClientEffectsAsParticlesPreloaderSystem::ClientEffectsAsParticlesPreloaderSystem(Contexts& contexts,
                                                                                 EffectControllersFactory& controllers)
    : ReactiveSystem(contexts.client(), ClientMatcher::AllOf(ClientMatcher::Weapon, ClientMatcher::View).Added()),
      _controllers(controllers) {}

// Views of other types are passed over, and so are effects for which the view names no system.
// Weapons that share a template cause one load, because the factory ignores repeats.
void ClientEffectsAsParticlesPreloaderSystem::React(EntityBatch<ClientEntity> entities) {
    for (const ClientEntity& weapon : entities) {
        if (const auto* view = ViewControllerCompanion::FindViewAs<IWeaponViewController>(weapon)) {
            for (const auto& effect : EnumEntries<WeaponEffect>()) {
                if (const auto reference = view->TryGetEapSystemFor(effect.value)) {
                    _controllers.StartSystemLoading(*reference);
                }
            }
        }
    }
}

ClientSpawnEffectsAsParticleSystem::ClientSpawnEffectsAsParticleSystem(Contexts& contexts,
                                                                       EffectControllersFactory& controllers,
                                                                       ProjectileEffectsManager& effects)
    : _controllers(controllers), _effects(effects),
      _requests(contexts.client().GetGroup(ClientMatcher::EffectAsParticleSpawnRequest)) {}

void ClientSpawnEffectsAsParticleSystem::Execute() {
    for (ClientEntity& entity : _requests) {
        const EffectAsParticleSpawnRequestComponent request = std::move(entity.effectAsParticleSpawnRequest());
        entity.RemoveEffectAsParticleSpawnRequest();
        const ParticleEffectController* controller = _controllers.GetSystemInstance(request.systemAssetReference);
        if (controller == nullptr || !SpawnEffect(entity, *controller, request.rotateSystem)) {
            // When no system counts the effect, its link to the weapon is dropped here, since no
            // later RemoveEffectEmission would find a system to take off and so forget it.
            _effects.RemoveEffect(entity.effectId().id);
        }
    }
}

bool ClientSpawnEffectsAsParticleSystem::SpawnEffect(const ClientEntity& entity,
                                                     const ParticleEffectController& controller, bool rotateSystem) {
    const std::uint32_t effectId = entity.effectId().id;
    const Vector3 forward = entity.hasForward() ? entity.forward().forward : Vector3::Zero;
    ParticleBirth birth{.position = entity.position().value, .rotation = Quaternion::LookRotation(forward)};
    if (!rotateSystem) {
        birth.velocity = forward * OrientingSpeed;
    }

    bool isCounted = false;
    for (const ParticleEffectSystem* system : controller.ChildSystems()) {
        if (!MayEmit(*system, _effects.GetEffectSystemEmission(effectId, *system))) {
            continue;
        }
        ParticleSystem& particles = system->System();
        // The old size separates new particles from earlier ones, which relies on Emit appending:
        // with 10 before and 2 emitted, born covers indices 10 and 11.
        const std::size_t before = particles.Particles().size();
        particles.Emit(system->particlesForSpawn, birth);
        const std::span<Particle> born = particles.Particles().subspan(before);
        if (!system->shouldControlPosition || born.empty()) {
            continue;
        }
        for (Particle& particle : born) {
            controller.Tag(particle, static_cast<float>(effectId));
        }
        // Counted once per system, not per particle. An effect on uncapped systems alone returns
        // false and loses its weapon link, yet its particles still move and end, since the update
        // system goes by tag and entity.
        if (system->maxEffectsPerWeapon > 0) {
            _effects.AddEffectEmission(effectId, *system);
            isCounted = true;
        }
    }
    return isCounted;
}

ClientUpdateEffectsAsParticleSystem::ClientUpdateEffectsAsParticleSystem(Contexts& contexts,
                                                                         ProjectileEffectsManager& effects,
                                                                         const EffectControllersFactory& controllers)
    : _client(contexts.client()), _effects(effects), _controllers(controllers) {}

void ClientUpdateEffectsAsParticleSystem::Execute() {
    const float now = _client.systemTime().Total;
    for (const auto& [reference, controller] : _controllers.Controllers()) {
        for (const auto [system, index] : Enumerate(controller->ChildSystems())) {
            if (system->shouldControlPosition) {
                UpdateSystem(*controller, index, now);
            }
        }
    }
    // Comes after the updates, so that a particle with the longest delay ends in the same frame in
    // which its death time is erased; the reverse order would start its delay anew. RemoveEffect
    // drops what counts the effect still has, and does nothing for one already forgotten.
    std::erase_if(_deathTimes, [&](const auto& death) {
        const bool isOver = now >= death.second + _controllers.MaxParticleHoldTime();
        if (isOver) {
            _effects.RemoveEffect(death.first);
        }
        return isOver;
    });
}

void ClientUpdateEffectsAsParticleSystem::UpdateSystem(const ParticleEffectController& controller, int systemIndex,
                                                       float now) {
    const ParticleEffectSystem& system = *controller.ChildSystems()[systemIndex];
    for (Particle& particle : system.System().Particles()) {
        const auto effectId = SaturatingCast<std::uint32_t>(controller.TagOf(particle));
        ClientEntity* entity = _client.GetEntityWithEffectId(effectId);
        // The null test comes first, because the mark is stored on the entity. Asking also takes
        // the mark off, so a second call for the same particle would give another answer.
        if (entity != nullptr && !IsEffectDestroyScheduled(*entity, systemIndex)) {
            particle.position = entity->position().value;
            if (controller.DrawPositionsForDebug()) {
                DrawUtils::DrawPoint(controller.World().Get<DebugLines>(), particle.position,
                                     entity->hasDestroy() ? Color::Red : Color::Yellow);
            }
        } else if (now >= _deathTimes.try_emplace(effectId, now).first->second + system.destroyDelay) {
            // The first miss stores the time and later ones read it back, so all particles of an
            // effect share one clock across its systems. If the entity is gone at 10.0 s and the
            // delay is 0.5, the particle ends in the first frame at or after 10.5.
            particle.remainingLifetime = -1;
            _effects.RemoveEffectEmission(effectId, system);
        }
    }
}

// With an overlap of 3 and destroy distances of 0, 2 and 5, the first system is passed over, the
// second needs a look-ahead of 2, and the third is marked to end, as 3 lies within 5. An overlap
// equal to the distance also marks. When no system needs a look-ahead any more, its component is
// removed.
void ScheduleDestroyOfProjectileEffect(ClientEntity& projectile, float effectOverlapDistance,
                                       EffectControllersFactory& controllers) {
    if (!projectile.hasEffectAsParticleRef()) {
        Log.Error("Can't end the effect of a projectile that has none (entity={0})", projectile);
        return;
    }
    const ParticleEffectController* controller =
        controllers.GetSystemInstance(projectile.effectAsParticleRef().systemAssetReference);
    // While the template is not there, the marks and the look-ahead stay as they were.
    if (controller == nullptr) {
        return;
    }
    float lookAhead = 0;
    for (const auto [system, index] : Enumerate(controller->ChildSystems())) {
        if (FloatUtils::AlmostZero(system->destroyDistance, Constants::EpsilonT2)) {
            continue;
        }
        if (effectOverlapDistance > system->destroyDistance) {
            lookAhead = std::max(lookAhead, system->destroyDistance);
        } else {
            // The index has to follow the same ChildSystems order that UpdateSystem is called
            // with.
            EntityUtils::GetOrAdd<EffectDestroyScheduledComponent>(projectile).destroyedEffects.insert(index);
        }
    }
    if (lookAhead > 0) {
        projectile.ReplaceEffectCheckDestroyDistance({lookAhead});
    } else {
        EntityUtils::SafeRemoveComponent<EffectCheckDestroyDistanceComponent>(projectile);
    }
}

} // namespace Qel::Lumo::Shared
