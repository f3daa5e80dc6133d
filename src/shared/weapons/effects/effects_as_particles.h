#pragma once

#include <cstdint>
#include <unordered_map>

#include "ecs_world/client_entity.h"
#include "ecs_world/fwd.h"
#include "ecs_world/reactive_system.h"

// A fast weapon draws its projectiles, flashes and impacts as particles of shared systems, with no scene object each.

namespace Qel::Lumo::Shared {

class EffectControllersFactory;
class ParticleEffectController;
class ProjectileEffectsManager;

/// Starts to load a weapon's effects as soon as it has a view, so that they are there for its first shot.
class ClientEffectsAsParticlesPreloaderSystem final : public ReactiveSystem<ClientEntity> {
public:
    ClientEffectsAsParticlesPreloaderSystem(Contexts& contexts, EffectControllersFactory& controllers);

private:
    void React(EntityBatch<ClientEntity> entities) override;

    EffectControllersFactory& _controllers;
};

/// Emits the particles of each new effect. One whose template is still loading is not drawn.
class ClientSpawnEffectsAsParticleSystem final : public IExecuteSystem {
public:
    ClientSpawnEffectsAsParticleSystem(Contexts& contexts, EffectControllersFactory& controllers,
                                       ProjectileEffectsManager& effects);
    void Execute() override;

private:
    /// True when a system counts the effect.
    bool SpawnEffect(const ClientEntity& entity, const ParticleEffectController& controller, bool rotateSystem);

    EffectControllersFactory& _controllers;
    ProjectileEffectsManager& _effects;
    Group<ClientEntity>& _requests;
};

/// Moves particles with their entities, and ends them once those are gone.
class ClientUpdateEffectsAsParticleSystem final : public IExecuteSystem {
public:
    ClientUpdateEffectsAsParticleSystem(Contexts& contexts, ProjectileEffectsManager& effects,
                                        const EffectControllersFactory& controllers);
    void Execute() override;

private:
    void UpdateSystem(const ParticleEffectController& controller, int systemIndex, float now);

    ClientContext& _client;
    ProjectileEffectsManager& _effects;
    const EffectControllersFactory& _controllers;
    std::unordered_map<std::uint32_t, float> _deathTimes; ///< by effect id
};

/// Ends the parts of a projectile's effect that would reach an obstacle `effectOverlapDistance` metres beyond its step,
/// and shortens its look-ahead to what the other parts need.
void ScheduleDestroyOfProjectileEffect(ClientEntity& projectile, float effectOverlapDistance,
                                       EffectControllersFactory& controllers);

} // namespace Qel::Lumo::Shared
