#pragma once

#include "platform/math/geometry.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class SceneObject;
}

namespace Qel::Lumo::Client {

namespace TransformExtensions {

/// Makes `current` the sibling just before or just after `target`.
void SetTransformAfterOrBefore(SceneObject& current, const SceneObject& target, bool isBefore);

/// Rounds the local position to whole numbers, halves to even.
void RoundPosition(SceneObject& object, bool includeChildren);

} // namespace TransformExtensions

/// Where the line from the rectangle's centre to the point leaves the rectangle; the point itself if it is inside.
/// A point exactly level with the centre, or exactly above or below it, gives the centre.
Vector2 GetNearPositionOnRect(const Rect& boundRect, Vector2 endPoint);

} // namespace Qel::Lumo::Client
