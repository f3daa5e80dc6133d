#pragma once

#include <cstdint>

#include "ecs_world/fwd.h"
#include "platform/math/vector.h"
#include "shared/foundation/identities.h"

namespace Qel::Lumo::Shared {

/// One explosion.
struct AoeDamageInfo {
    RukEntityId SourceId;
    Vector3 Center;
    Vector3 HitNormal;
    std::uint32_t ShootFrame = 0;
    std::uint32_t Damage = 0;
    float Radius = 0;

    float SqrRadius() const { return Radius * Radius; }
};

/// The client's one way of hurting all that is near a point, for features that are not weapons. The weapons implement
/// it.
class IAreaDamageService {
public:
    virtual ~IAreaDamageService() = default;

    /// Hits the direct `victim`, if any, at once; the others once a cast has found them in sight, unless
    /// `ignoreObstacles`.
    virtual void DealAreaDamage(Contexts& contexts, const ClientEntity* victim, const AoeDamageInfo& info,
                                bool ignoreObstacles) = 0;
};

} // namespace Qel::Lumo::Shared
