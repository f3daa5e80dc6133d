/*
 * Turns hits, server effect requests and deaths into client entities that ask for an effect. The
 * first system polls a group on every Execute and tries three ways to show a hit, stopping at the
 * first that takes it. The other two react to server entities and look up the matching client
 * entity by id, doing nothing if the client doesn't have it. Effects that need to end are given
 * their lifetime through DestroyCompanion as they are created.
 */
#include "shared/damage/hit_visuals.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/scene/scene_object.h"
#include "shared/damage/damage_components.h"
#include "shared/damage/hit_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/destroy_companion.h"
#include "shared/physics/transform_components.h"
#include "shared/views/view_components.h"
#include "shared/views/view_controller.h"
#include "shared/views/view_variants.h"
#include "shared/views/weapon_views.h"
#include "shared/weapons/effect_components.h"
#include "shared/weapons/effects/projectile_effects_manager.h"

namespace Qel::Lumo::Shared {

namespace {

/// How long the particles of an impact are held in place.
constexpr float HitEffectSeconds = 1;

} // namespace

HitClientVisualizeSystem::HitClientVisualizeSystem(Contexts& contexts, ProjectileEffectsManager& effects)
    : _client(contexts.client()), _effects(effects), _hits(_client.GetGroup(ClientMatcher::Hit)) {}

void HitClientVisualizeSystem::Execute() {
    for (const ClientEntity& entity : _hits) {
        const HitComponent& hit = entity.hit();
        // The order matters, because the first two calls act as well as answer: the target may
        // draw the hit, and the particles are spawned. A hit that neither takes and that has no
        // visual of its own shows nothing.
        if (!IsAbsorbedByTarget(hit) && !TryShowAsParticles(hit) && hit.visual) {
            _client.CreateEntity().AddVfxRequest({hit.visual->HitVfx, hit.position, hit.normal, hit.visual->HitObject});
        }
    }
}

// The visualizer is called for its effect even when it doesn't absorb the hit, so a hit can show
// on the target and again as particles. A hit without a target, or on one the client lacks, isn't
// absorbed.
bool HitClientVisualizeSystem::IsAbsorbedByTarget(const HitComponent& hit) const {
    const ClientEntity* target = hit.targetId ? _client.FindEntity(*hit.targetId) : nullptr;
    return target != nullptr && target->hasHitVisualizer() &&
           target->hitVisualizer().visualizer->Visualize({.Position = hit.position}) ==
               HitVisualizerKind::AbsorbsProjectile;
}

bool HitClientVisualizeSystem::TryShowAsParticles(const HitComponent& hit) {
    const ClientEntity* weapon = _client.FindEntity(hit.sourceId);
    const IWeaponViewController* view =
        weapon != nullptr ? ViewControllerCompanion::FindViewAs<IWeaponViewController>(*weapon) : nullptr;
    const auto reference = view != nullptr ? view->TryGetEapSystemFor(WeaponEffect::Hit) : std::nullopt;
    // Nothing has been created yet, so returning here leaves the hit free for its own effect.
    if (!reference) {
        return false;
    }
    ClientEntity& effect = _client.CreateEntity();
    effect.AddEffectId({_effects.LinkEffectToWeapon(hit.sourceId)});
    effect.AddEffectAsParticleSpawnRequest({*reference, true});
    effect.AddPosition({hit.position});
    effect.AddForward({hit.normal});
    DestroyCompanion::DestroyAfter(effect, HitEffectSeconds);
    return true;
}

HitServerVisualizeSystem::HitServerVisualizeSystem(Contexts& contexts, std::shared_ptr<const VfxSettings> vfxSettings)
    : ReactiveSystem(contexts.server(), ServerMatcher::HitVfxFromServer.Added()), _client(contexts.client()),
      _vfxSettings(std::move(vfxSettings)) {}

void HitServerVisualizeSystem::React(EntityBatch<ServerEntity> entities) {
    for (const ServerEntity& entity : entities) {
        const ClientEntity* target = _client.FindEntity(entity.parent().Value);
        // The position is required here because it is read below.
        if (const IViewController* view =
                target != nullptr && target->hasPosition() ? ViewControllerCompanion::FindView(*target) : nullptr) {
            const std::string& name = entity.hitVfxFromServer().name;
            SceneObject& object = view->Transform();
            // A name without an asset for this object's world is used as the asset name itself.
            _client.CreateEntity().AddVfxRequest({_vfxSettings->TryGetAssetName(name, object.World()).GetOrElse(name),
                                                  target->position().value, Vector3::Up, object});
        }
    }
}

DeathExplosionSystem::DeathExplosionSystem(Contexts& contexts)
    : ReactiveSystem(contexts.server(), ServerMatcher::AllOf(ServerMatcher::EntityIdentity, ServerMatcher::Health)
                                            .AnyOf(ServerMatcher::Dead, ServerMatcher::Destroy)
                                            .Added()),
      _client(contexts.client()) {}

void DeathExplosionSystem::React(EntityBatch<ServerEntity> entities) {
    for (const ServerEntity& entity : entities) {
        const ClientEntity* victim = _client.FindEntity(entity.entityIdentity().value);
        // The insert comes last, so an id is used up only when an explosion follows. Dead and a
        // later Destroy can both trigger this system for one entity, and the second finds the id
        // taken.
        if (victim == nullptr || !victim->hasDeathExplosion() ||
            !_exploded.insert(entity.entityIdentity().value).second) {
            continue;
        }
        const auto& [assetName, timer, offset] = victim->deathExplosion();
        // The explosion is an entity of its own at a copied position, so it doesn't follow the
        // victim.
        ClientEntity& explosion = _client.CreateEntity();
        explosion.AddPosition({victim->position().value + offset});
        explosion.AddAsset({assetName, {}, true});
        explosion.isExplosion(true);
        DestroyCompanion::DestroyAfter(explosion, timer);
    }
}

} // namespace Qel::Lumo::Shared
