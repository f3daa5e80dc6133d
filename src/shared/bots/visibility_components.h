#pragma once

#include <vector>

#include "base/enum_names.h"
#include "base/handle.h"
#include "base/ordered_map.h"
#include "platform/math/vector.h"
#include "shared/foundation/any_ref.h"
#include "shared/physics/hit_scan_handle.h"
#include "shared/simulation/identities.h"

namespace Qel::Platform {
class SceneObject;
}

namespace Qel::Lumo::Shared {

class IVisibilityMarkerPositionProvider;
class IVisibilityMarkerUI;
class IVisibilityMemberView;
class IVisibilityTrackerRestriction;
class IVisibilityTrackerView;

/// The kinds of screen marker.
enum class VisibilityMarkerTypes { Character, HealingStation, Count };
QEL_ENUM_NAMES(VisibilityMarkerTypes, Character, HealingStation);

/// A point of an entity that rays aim at. Aiming prefers higher priorities.
struct VisibilityPivot {
    Handle<SceneObject> pivot;
    int priority = 0;
};

/// One line-of-sight cast.
struct VisibilityCheckData {
    RukEntityId checkTargetId;
    int pivotIndex = 0;
    VisibilityPivot pivot;
    Vector3 startCastPoint;
    Vector3 direction;
    float castDistance = 0;
    HitScanHandle handler;
};

/// Nobody can see the entity.
struct InvisibleComponent {};

/// The entity can see while it lives.
struct VisibilityTrackAbility {};

/// Gives the points at which the entity can be seen.
struct VisibilityMemberComponent {
    Handle<IVisibilityMemberView> view;
};

/// Gives the entity's eye.
struct VisibilityTrackerViewComponent {
    AnyRef<IVisibilityTrackerView> view;
};

/// What the entity sees: for each entity, its unobstructed pivots by index.
struct VisibilityTrackerComponent {
    AnyRef<IVisibilityTrackerView> view;
    OrderedMap<RukEntityId, OrderedMap<int, VisibilityPivot>> visibleEntities;
};

/// Limits what the tracker looks for.
struct VisibilityTrackerRestrictionComponent {
    AnyRef<IVisibilityTrackerRestriction> restriction;
};

/// What the tracker sees does not count for its team.
struct VisibilityDisableTeamTrackingComponent {};

/// The casts of the tracker's current pass; `updated` until their results are taken.
struct VisibilityCheckComponent {
    std::vector<VisibilityCheckData> checks;
    bool updated = false;
};

/// Seconds since the tracker's last pass.
struct VisibilityCheckTimeComponent {
    float timeSinceLastCheck = 0;
};

/// The local player's team sees the entity in this frame.
struct VisibleTeamComponent {};

/// Where the entity's screen marker goes, and its kind.
struct VisibilityMarkerComponent {
    Handle<IVisibilityMarkerPositionProvider> positionProvider;
    VisibilityMarkerTypes visibilityMarkerType{};
};

/// The widget of that marker.
struct VisibilityViewMarkerComponent {
    AnyRef<IVisibilityMarkerUI> marker;
};

} // namespace Qel::Lumo::Shared
