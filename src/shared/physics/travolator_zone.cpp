/*
 * Pushes local bodies that are in or on a travolator's volume. At load the zones found in the
 * scene become entities; in each frame the apply system tests the bodies against them and adds the
 * resulting velocity to the body's external forces, for a later physics step to use. Bodies that
 * carry the ignore mark, which a controller part sets and clears, are left out of its group.
 */
#include "shared/physics/travolator_zone.h"

#include "base/fields.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "platform/scene/scene_world.h"
#include "shared/entities/entity_utils.h"
#include "shared/foundation/log.h"
#include "shared/foundation/math_utils.h"
#include "shared/motion/physics_utils.h"
#include "shared/physics/environment_components.h"
#include "shared/physics/local_move_systems.h"
#include "shared/physics/movement_components.h"
#include "shared/physics/transform_components.h"
#include "shared/simulation/client_game_builder.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.TravolatorZone.TravolatorZoneLoadSystem");

// Zones that lack bounds or a direction are logged and get no entity. The apply system relies on
// this: it uses both without a check.
class TravolatorZoneLoadSystem final : public IInitializeSystem {
public:
    TravolatorZoneLoadSystem(Contexts& contexts, const SceneWorld& world) : _client(contexts.client()), _world(world) {}

    void Initialize() override {
        for (TravolatorZone* zone : _world.FindAll<TravolatorZone>()) {
            if (!zone->bounds) {
                Log.Error("TravolatorZone without bounds: {0}", zone->Object().Name());
            } else if (!zone->forceDirection) {
                Log.Error("TravolatorZone without force direction: {0}", zone->Object().Name());
            } else {
                _client.CreateEntity().AddTravolatorZone({zone});
            }
        }
    }

private:
    ClientContext& _client;
    const SceneWorld& _world;
};

class TravolatorZoneApplyForcesSystem final : public IExecuteSystem {
public:
    explicit TravolatorZoneApplyForcesSystem(Contexts& contexts)
        : _zones(contexts.client().GetGroup(ClientMatcher::TravolatorZone)),
          _bodies(contexts.client().GetGroup(LocalBodies().NoneOf(ClientMatcher::IgnoreTravolatorZone))) {}

    void Execute() override {
        for (ClientEntity& body : _bodies) {
            if (const Maybe<Vector3> push = FindPush(body)) {
                // Another source may have added forces in this frame already, so the push joins
                // the list and doesn't replace it.
                auto& pushes = EntityUtils::GetOrAdd<PhysicsExternalForces>(body);
                pushes.forces.push_back(*push);
                // An empty cap leaves the lateral sum unlimited, and also drops a cap that an
                // earlier source has set.
                pushes.maxLateralSpeed = {};
                body.isPhysicsUnderExternalForces(true);
            }
        }
    }

private:
    // Only the zones of the highest priority among those that push the body count, and their
    // velocities add up. The result is empty if no zone pushes.
    Maybe<Vector3> FindPush(const ClientEntity& body) const {
        Maybe<Vector3> push;
        // The lowest value lets a zone of any priority, even a negative one, be the first match.
        int bestPriority = std::numeric_limits<int>::min();
        for (const ClientEntity& entity : _zones) {
            const TravolatorZone& zone = *entity.travolatorZone().zoneView;
            // The priority is compared first, which spares the geometry test for zones that are
            // already outranked.
            if (zone.priority >= bestPriority && zone.Pushes(body.position().value, body.hasGrounded())) {
                // An equal priority adds to the sum and a higher one starts it anew. Zones of
                // priority 0, 1 and 1 with speeds 4, 2 and 3 in the same direction give 5 m/s, in
                // whatever order they come.
                const Vector3 others = zone.priority == bestPriority ? push.GetOrElse(Vector3::Zero) : Vector3::Zero;
                push = others + zone.forceDirection->Forward() * zone.speed;
                bestPriority = zone.priority;
            }
        }
        return push;
    }

    Group<ClientEntity>& _zones;
    Group<ClientEntity>& _bodies;
};

} // namespace

void TravolatorZone::Describe(Fields& fields) {
    fields("bounds", bounds);
    fields("forceDirection", forceDirection);
    fields("speed", speed);
    fields("priority", priority);
    fields("airForce", airForce);
    fields("groundForce", groundForce);
}

// Tests a single point, the body's position, and not its whole shape. Grounded and airborne bodies
// have a switch each, so a zone may push one kind and not the other.
bool TravolatorZone::Pushes(Vector3 position, bool isGrounded) const {
    constexpr float FootprintTolerance = 0.01F;
    // A body that stands on the volume counts as in it.
    constexpr float MaxDeltaY = 0.1F;
    // The near test rejects distant bodies before the closest point is computed.
    if (!(isGrounded ? groundForce : airForce) ||
        !PhysicsUtils::IsNearBounds(*bounds, position,
                                    Vector3{FootprintTolerance, MaxDeltaY, FootprintTolerance} * 2)) {
        return false;
    }
    // The gap is judged separately by axis: a body 0.05 m above the volume passes, as the vertical
    // limit is 0.1, but one 0.05 m beside it fails against 0.01.
    const Vector3 gap = bounds->ClosestPoint(position) - position;
    return Vector3Utils::IsAlmostZero(gap.XZ(), FootprintTolerance) && FloatUtils::AlmostZero(gap.y, MaxDeltaY);
}

// The mark takes effect through the group of the apply system, which excludes entities that have
// it.
void IgnoreTravalatorZoneControllerPart::EmbedToEntity(Contexts&, ClientEntity& entity) {
    entity.isIgnoreTravolatorZone(true);
}

void IgnoreTravalatorZoneControllerPart::DetachFromEntity(ClientEntity& entity) {
    entity.isIgnoreTravolatorZone(false);
}

void TravolatorZoneClientModule::Init(ClientGameBuilder& builder, Contexts& contexts, const SceneWorld& world) {
    builder.AddLoadMetaSystem<TravolatorZoneLoadSystem>(contexts, world);
    // Goes into the builder's list of force systems, which the physics module embeds after its
    // ground check, so the grounded state is current when zones are tested.
    builder.physicsExternalForces.Add<TravolatorZoneApplyForcesSystem>(contexts);
}

} // namespace Qel::Lumo::Shared
