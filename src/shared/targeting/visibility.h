#pragma once

#include <span>
#include <string>
#include <vector>

#include "ecs_world/fwd.h"
#include "shared/bots/visibility_components.h"
#include "shared/foundation/team.h"

namespace Qel::Lumo::Shared {

// A tracker is an entity that sees, and a member one that can be seen. Each client works out for itself who sees whom.

/// `{pivot: "@Head", priority: 1}`.
void DescribeValue(Fields& fields, VisibilityPivot& pivot);

/// A field of view, in degrees.
struct Fov {
    float vertical = 0;
    float horizontal = 0;

    void Describe(Fields& fields);
};

/// A tracker's eye.
class IVisibilityTrackerView {
public:
    virtual ~IVisibilityTrackerView() = default;
    virtual SceneObject& Pivot() const = 0;
};

/// The points at which a member can be seen.
class IVisibilityMemberView {
public:
    virtual ~IVisibilityMemberView() = default;
    /// Never empty. The first stands for them all where one ray has to do.
    virtual const std::vector<VisibilityPivot>& Pivots() const = 0;
    virtual Vector3 Center() const = 0;
};

/// Where an entity's HUD marker is anchored.
class IVisibilityMarkerPositionProvider {
public:
    virtual ~IVisibilityMarkerPositionProvider() = default;
    virtual SceneObject& Pivot() const = 0;
};

/// The widget of such a marker.
class IVisibilityMarkerUI {
public:
    virtual ~IVisibilityMarkerUI() = default;
    /// In pixels, with the depth as z.
    virtual void Move(Vector3 screenPosition) = 0;
    virtual void SetUnion(Union relation) = 0;
    virtual void SetName(const std::string& name) = 0;
};

/// Spares a tracker the members that it does not care about.
class IVisibilityTrackerRestriction {
public:
    virtual ~IVisibilityTrackerRestriction() = default;
    virtual bool TrackVisibilityOf(const Contexts& contexts, const ClientEntity& trackerEntity,
                                   std::span<const VisibilityPivot> pivots) const = 0;
};

/// Takes the members whose first pivot lies within a distance of the tracker's eye.
class VisibilityTrackerRestrictionByRadius final : public IVisibilityTrackerRestriction {
public:
    explicit VisibilityTrackerRestrictionByRadius(float radius) : _sqrRadius(radius * radius) {}
    bool TrackVisibilityOf(const Contexts& contexts, const ClientEntity& trackerEntity,
                           std::span<const VisibilityPivot> pivots) const override;

private:
    float _sqrRadius;
};

/// A pivot with its place in its member's list.
struct ResoledVisibilityPivot {
    std::uint8_t Index = 0;
    VisibilityPivot Pivot;
};

/// The result of a tracker's last completed pass.
namespace VisibilityTrackerComponentExtensions {

bool IsVisible(const VisibilityTrackerComponent& tracker, RukEntityId entityId);
/// The visible pivot of the lowest or highest priority, and among equals of the lowest or highest index.
/// Both throw for a member that is not visible.
ResoledVisibilityPivot ResolveMinVisibilityPointFor(const VisibilityTrackerComponent& tracker, RukEntityId entityId);
ResoledVisibilityPivot ResolveMaxVisibilityPointFor(const VisibilityTrackerComponent& tracker, RukEntityId entityId);

} // namespace VisibilityTrackerComponentExtensions

} // namespace Qel::Lumo::Shared
