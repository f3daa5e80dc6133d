#pragma once

#include <memory>
#include <unordered_set>

#include "ecs_world/fwd.h"
#include "ecs_world/reactive_system.h"
#include "ecs_world/server_entity.h"
#include "shared/foundation/identities.h"
#include "shared/views/view_service.h"

// These only ask for effects; the views show them.

namespace Qel::Lumo::Shared {

class IWeaponViewController;
class ProjectileEffectsManager;
struct HitComponent;
struct VfxSettings;

enum class HitVisualizerKind { None, AbsorbsProjectile };

/// A view that shows the hits on it by itself, such as a shield.
class IHitVisualizer {
public:
    virtual ~IHitVisualizer() = default;

    virtual HitVisualizerKind Visualize(const HitViewData& hit) = 0;
};

/// What a projectile does on a hit besides its damage, such as shaking the camera.
class IProjectileHitAction {
public:
    virtual ~IProjectileHitAction() = default;

    virtual void Hit(Contexts& contexts, const HitComponent& hit) = 0;
};

/// Shows each of the frame's hits in the first way that applies: by its target, as its weapon's particles, or as its
/// own effect.
class HitClientVisualizeSystem final : public IExecuteSystem {
public:
    HitClientVisualizeSystem(Contexts& contexts, ProjectileEffectsManager& effects);
    void Execute() override;

private:
    bool IsAbsorbedByTarget(const HitComponent& hit) const;
    bool TryShowAsParticles(const HitComponent& hit);

    ClientContext& _client;
    ProjectileEffectsManager& _effects;
    Group<ClientEntity>& _hits;
};

/// Plays the effects that the server asks for on an entity.
class HitServerVisualizeSystem final : public ReactiveSystem<ServerEntity> {
public:
    HitServerVisualizeSystem(Contexts& contexts, std::shared_ptr<const VfxSettings> vfxSettings);

private:
    bool Filter(const ServerEntity& entity) const override {
        return entity.hasHitVfxFromServer() && entity.hasParent();
    }
    void React(EntityBatch<ServerEntity> entities) override;

    ClientContext& _client;
    std::shared_ptr<const VfxSettings> _vfxSettings;
};

/// Sets off an entity's explosion when it is killed or destroyed, once.
class DeathExplosionSystem final : public ReactiveSystem<ServerEntity> {
public:
    explicit DeathExplosionSystem(Contexts& contexts);

private:
    bool Filter(const ServerEntity& entity) const override { return entity.hasEntityIdentity(); }
    void React(EntityBatch<ServerEntity> entities) override;

    ClientContext& _client;
    std::unordered_set<RukEntityId> _exploded;
};

} // namespace Qel::Lumo::Shared
