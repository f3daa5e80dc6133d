#pragma once

#include <cstdint>
#include <vector>

#include "base/handle.h"
#include "platform/math/geometry.h"
#include "platform/math/vector.h"
#include "shared/foundation/hierarchy_id.h"
#include "shared/foundation/identities.h"
#include "shared/wire/wire_fwd.h"

namespace Qel::Lumo::Shared {

class IAimBoundingBoxView;
class IAimPointProvider;

/// Whether a target is close enough to the crosshair for shots to lead it.
enum class AimZoneKind : std::uint8_t { Normal, Predictive };

/// One of the targets that the aiming sees.
struct AimMultipleTargetEntry {
    RukEntityId Id;
    AimZoneKind Zone = AimZoneKind::Normal;
    std::uint8_t PivotIndex = 0;

    void ReadFrom(IDataReader& reader);
    void WriteTo(IDataWriter& writer) const;
    bool operator==(const AimMultipleTargetEntry&) const = default;
};

/// The world point that the entity aims at.
struct AimPointComponent {
    Vector3 value;
};

/// The entity aimed at, and which of its aim points.
struct AimTargetComponent {
    RukEntityId id;
    AimZoneKind aimZone{};
    std::uint8_t aimPointIndex = 0;

    void DescribeWire(WireLayout& wire);
};

/// Every target that the aiming sees, the best first.
struct AimMultipleTargetsComponent {
    std::vector<AimMultipleTargetEntry> entries;

    void DescribeWire(WireLayout& wire);
};

/// Gives the aim points of a target.
struct AimPointProviderComponent {
    Handle<IAimPointProvider> provider;
};

/// Gives the bounds around which the aim frame is drawn.
struct AimBoundingBoxComponent {
    Handle<IAimBoundingBoxView> boundingBox;
};

/// Where the crosshair is on the screen, in pixels.
struct AimCrosshairComponent {
    Vector3 position;
};

/// The screen rectangle of the target's bounds, in pixels.
struct AimScreenRectComponent {
    Rect AimRect;
};

/// The crosshair has settled on the target.
struct AimPointFocusedComponent {};

/// The target is locked.
struct AimTargetLocked {};

/// The player picks targets by hand.
struct ManualTargetLock {};

/// Asks to step to the next or the previous visible target.
struct NextTargetRequest {
    bool isForward = false;
};

/// Tells a robot to aim at a node of the scene.
struct AimToSceneNodeCommandComponent {
    HierarchyId id;
    HierarchyNodeTag tag{};
};

} // namespace Qel::Lumo::Shared
