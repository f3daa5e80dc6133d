#pragma once

#include <cstdint>
#include <string>

#include "base/handle.h"
#include "base/ordered_map.h"
#include "platform/math/vector.h"
#include "shared/foundation/any_ref.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class SceneObject;
}

namespace Qel::Lumo::Shared {

class IWeaponDescription;

/// Names one particle effect; its particles follow the entity.
struct EffectIdComponent {
    std::uint32_t id = 0;
};

/// The template of the particles that draw the projectile.
struct EffectAsParticleRefComponent {
    std::string systemAssetReference;
};

/// Asks to start a particle effect at the entity; `rotateSystem` turns it as a whole.
struct EffectAsParticleSpawnRequestComponent {
    std::string systemAssetReference;
    bool rotateSystem = false;
};

/// How many metres ahead the projectile looks, so that parts of its effect end before a wall.
struct EffectCheckDestroyDistanceComponent {
    float distance = 0;
};

/// The indices of the effect's particle systems that are to end.
struct EffectDestroyScheduledComponent {
    OrderedSet<int> destroyedEffects;
};

/// The entity keeps to a scene object.
struct FollowingComponent {
    Handle<SceneObject> followingObject;
};

/// Where a particle effect faces when it starts.
struct ForwardComponent {
    Vector3 forward;
};

/// The weapon of a projectile that is drawn as particles.
struct ProjectileAsParticleComponent {
    AnyRef<IWeaponDescription> description;
};

} // namespace Qel::Lumo::Shared
