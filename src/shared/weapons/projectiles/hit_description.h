#pragma once

#include <vector>

#include "base/enum_names.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene_component.h"
#include "shared/namespaces.h"
#include "shared/teams/team_obstacles.h"

namespace Qel::Lumo::Shared {

/// What a projectile does on meeting a layer: stop, register a hit and fly on, or both.
enum class HitActionType : std::int32_t { Destroy, Hit, HitAndDestroy };
QEL_ENUM_NAMES(HitActionType, Destroy, Hit, HitAndDestroy);

struct RuleHitMaskDescription {
    void Describe(Fields& fields);

    HitActionType type{};
    LayerMask mask;
};

/// The hit rules of a kind of projectile. The first rule that stops it ends the check.
struct HitDescription {
    void Describe(Fields& fields);

    /// The same with team obstacles added to the casts, and to every rule that registers hits.
    HitDescription WithTeamObstacles() const;

    std::vector<RuleHitMaskDescription> rules;
    /// What the casts look for; derived from the rules.
    LayerMask commonMask;
};

} // namespace Qel::Lumo::Shared
