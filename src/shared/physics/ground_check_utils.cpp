#include "shared/physics/ground_check_utils.h"

#include "ecs_world/client_entity.h"
#include "shared/physics/transform_components.h"
#include "shared/simulation/game_layers.h"
#include "shared/simulation/physics_utils.h"

namespace Qel::Lumo::Shared {

Maybe<CastHit> GroundCheckUtils::FindGround(PhysicsWorld& physics, Vector3 origin, Vector3 direction,
                                            float raycastRadius, float raycastDist) {
    std::array<CastHit, 5> hits;
    const int count = physics.CastAll(
        {origin, direction, raycastDist, raycastRadius, LayerMask::Of(GameLayers::Default), Triggers::Ignore}, hits);

    const CastHit* nearest = nullptr;
    for (const CastHit& hit : std::span(hits).first(count)) {
        const bool overlapsAtStart = hit.distance == 0 && hit.point == Vector3::Zero;
        if (!overlapsAtStart &&
            (nearest == nullptr || DistanceSquared(hit.point, origin) < DistanceSquared(nearest->point, origin))) {
            nearest = &hit;
        }
    }
    return nearest != nullptr ? Some(*nearest) : std::nullopt;
}

void GroundCheckUtils::UpdateEdgeFall(ClientEntity& entity, float deltaTime) {
    if (entity.hasEdgeFall()) {
        entity.ReplaceVelocity({PhysicsUtils::VelocityOf(entity) + entity.edgeFall().value * deltaTime});
    }
}

} // namespace Qel::Lumo::Shared
