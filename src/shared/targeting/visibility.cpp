/*
 * Reads what a tracker has seen from the pivot lists that it stores per member id, and decides by
 * distance which members a tracker takes. The two resolvers share one helper, which makes the
 * visibility test first and throws when it fails, so neither ever returns an empty result.
 */
#include "shared/targeting/visibility.h"

#include "base/fields.h"
#include "ecs_world/client_entity.h"
#include "platform/scene/scene_object.h"

namespace Qel::Lumo::Shared {
namespace {

/// The lowest and the highest of a member's visible pivots.
std::pair<ResoledVisibilityPivot, ResoledVisibilityPivot> ExtremePivots(const VisibilityTrackerComponent& tracker,
                                                                        RukEntityId entityId) {
    // This has to come first: over an empty list the search below would return end iterators, and
    // reading through those is undefined.
    if (!VisibilityTrackerComponentExtensions::IsVisible(tracker, entityId)) {
        throw KeyNotFoundException(Format("Entity {0} is not visible.", entityId));
    }
    // Comparing pairs of priority and index settles ties by index. With priorities 2, 1, 1 at
    // indices 0, 1, 2, the minimum is index 1 and the maximum is index 0.
    const auto [min, max] =
        std::ranges::minmax_element(tracker.visibleEntities.at(entityId), {},
                                    [](const auto& entry) { return std::pair(entry.second.priority, entry.first); });
    return {{static_cast<std::uint8_t>(min->first), min->second}, {static_cast<std::uint8_t>(max->first), max->second}};
}

} // namespace

void DescribeValue(Fields& fields, VisibilityPivot& pivot) {
    fields.BeginRecord();
    fields.Required("pivot", pivot.pivot);
    fields("priority", pivot.priority);
    fields.EndRecord();
}

void Fov::Describe(Fields& fields) {
    fields("vertical", vertical);
    fields("horizontal", horizontal);
}

bool VisibilityTrackerRestrictionByRadius::TrackVisibilityOf(const Contexts&, const ClientEntity& trackerEntity,
                                                             std::span<const VisibilityPivot> pivots) const {
    // Both sides are squared, which saves a square root. With a radius of 10 the limit is 100, and
    // a pivot exactly 10 away still passes.
    return DistanceSquared(trackerEntity.visibilityTracker().view->Pivot().Position(),
                           At(pivots, 0).pivot->Position()) <= _sqrRadius;
}

const SeenPivots& VisibleEntities::at(RukEntityId id) const {
    const SeenPivots* pivots = Find(id);
    // Only a missing entry throws. An entry with no pivots is returned as it is, although
    // `IsVisible` reports that member as not visible.
    if (pivots == nullptr) {
        throw KeyNotFoundException(Format("Entity {0} is not seen.", id));
    }
    return *pivots;
}

namespace VisibilityTrackerComponentExtensions {

bool IsVisible(const VisibilityTrackerComponent& tracker, RukEntityId entityId) {
    const auto* pivots = tracker.visibleEntities.Find(entityId);
    return pivots != nullptr && !pivots->empty();
}

ResoledVisibilityPivot ResolveMinVisibilityPointFor(const VisibilityTrackerComponent& tracker, RukEntityId entityId) {
    return ExtremePivots(tracker, entityId).first;
}

ResoledVisibilityPivot ResolveMaxVisibilityPointFor(const VisibilityTrackerComponent& tracker, RukEntityId entityId) {
    return ExtremePivots(tracker, entityId).second;
}

} // namespace VisibilityTrackerComponentExtensions

} // namespace Qel::Lumo::Shared
