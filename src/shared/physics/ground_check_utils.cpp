/*
 * Answers where the ground is by casting once and choosing among the hits, and turns a ledge's
 * push into velocity. Both queries run the same search, so they agree on what counts as ground;
 * each keeps its own hit buffer, into which the search's result points.
 */
#include "shared/physics/ground_check_utils.h"

#include "ecs_world/client_entity.h"
#include "shared/motion/physics_utils.h"
#include "shared/physics/transform_components.h"
#include "shared/views/game_layers.h"

namespace Qel::Lumo::Shared {

namespace {

/// Room for the hits of a probe; those past it are left out.
using GroundHits = std::array<CastContact, 5>;

/// Of the hits, the nearest to `origin` that the sphere did not start in; the first of equals.
const CastContact* NearestGround(PhysicsWorld& physics, Vector3 origin, Vector3 direction, float raycastRadius,
                                 float raycastDist, GroundHits& hits) {
    const int count = physics.CastAll(
        {origin, direction, raycastDist, raycastRadius, LayerMask::Of(GameLayers::Default), Triggers::Ignore}, hits);
    const CastContact* nearest = nullptr;
    for (const CastContact& hit : std::span(hits).first(count)) {
        const Shapes::Contact& contact = hit.contact;
        // A cast that starts inside a collider reports distance 0 and a zero point, which is no
        // real place on the surface.
        const bool overlapsAtStart = contact.distance == 0 && contact.point == Vector3::Zero;
        // Measured to the touched point, not along the path. With radius 1, cast down from (0, 2,
        // 0), a touch at (0.8, 0.3, 0) after 1.1 (squared distance 3.53) beats one at (0, 0, 0)
        // after 1 (4).
        if (!overlapsAtStart && (nearest == nullptr || DistanceSquared(contact.point, origin) <
                                                           DistanceSquared(nearest->contact.point, origin))) {
            nearest = &hit;
        }
    }
    return nearest;
}

} // namespace

Maybe<CastHit> GroundCheckUtils::FindGround(PhysicsWorld& physics, Vector3 origin, Vector3 direction,
                                            float raycastRadius, float raycastDist) {
    GroundHits hits;
    const CastContact* nearest = NearestGround(physics, origin, direction, raycastRadius, raycastDist, hits);
    return nearest != nullptr ? Some(nearest->Hit()) : std::nullopt;
}

bool GroundCheckUtils::HasGround(PhysicsWorld& physics, Vector3 origin, Vector3 direction, float raycastRadius,
                                 float raycastDist) {
    GroundHits hits;
    return NearestGround(physics, origin, direction, raycastRadius, raycastDist, hits) != nullptr;
}

void GroundCheckUtils::UpdateEdgeFall(ClientEntity& entity, float deltaTime) {
    if (entity.hasEdgeFall()) {
        // The push acts as an acceleration: 2 over 0.02 s adds 0.04.
        entity.ReplaceVelocity({PhysicsUtils::VelocityOf(entity) + entity.edgeFall().value * deltaTime});
    }
}

} // namespace Qel::Lumo::Shared
