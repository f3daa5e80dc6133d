/*
 * Helps with placing objects: reordering siblings, rounding local positions through a hierarchy
 * and cutting a line at a rectangle's edge.
 */
#include "client/gui/widgets/transform_extensions.h"

#include "base/numbers.h"
#include "platform/scene/scene_object.h"

namespace Qel::Lumo::Client {

void TransformExtensions::SetTransformAfterOrBefore(SceneObject& current, const SceneObject& target, bool isBefore) {
    // Sibling indices can be compared only under a common parent.
    if (current.Parent() != target.Parent()) {
        current.SetParent(target.Parent());
    }
    const int targetIndex = target.SiblingIndex();
    const int ownIndex = current.SiblingIndex();
    const int wanted = isBefore ? targetIndex - 1 : targetIndex + 1;
    if (wanted != ownIndex) {
        const bool passesTarget = isBefore ? targetIndex < ownIndex : ownIndex < targetIndex;
        // Moving past the target shifts it by one place. To go from 1 to just after a target at 3,
        // the target drops to 2 when the object is taken out, so the right index is 3, not 4.
        current.SetSiblingIndex(passesTarget ? targetIndex : wanted);
    }
}

void TransformExtensions::RoundPosition(SceneObject& object, bool includeChildren) {
    const auto [x, y, z] = object.LocalPosition();
    object.SetLocalPosition({Round(x), Round(y), Round(z)});
    if (includeChildren) {
        for (SceneObject* child : object.Children()) {
            RoundPosition(*child, true);
        }
    }
}

Vector2 GetNearPositionOnRect(const Rect& boundRect, Vector2 endPoint) {
    const Vector2 way = endPoint - boundRect.Center();
    const auto cutAt = [way](float along, float halfSize) {
        return along == 0 ? Vector2::Zero : way * (Clamp(along, -halfSize, halfSize) / along);
    };
    // Each cut shortens the way until it fits one axis. For a way of (4, 1) and half sizes of 2,
    // the cuts are (2, 0.5) and (4, 1); the shorter one is where the edge is met first.
    const Vector2 toSide = cutAt(way.x, boundRect.width / 2);
    const Vector2 toEnd = cutAt(way.y, boundRect.height / 2);
    return boundRect.Center() + (Length(toEnd) <= Length(toSide) ? toEnd : toSide);
}

} // namespace Qel::Lumo::Client
