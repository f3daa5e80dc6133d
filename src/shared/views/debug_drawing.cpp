/*
 * Keeps each debug shape as an entity in the debug context that carries its geometry and a time to
 * live. The companion functions create these entities, one system draws all that exist on every
 * run, and another counts their time down and destroys them. The systems share nothing but those
 * entities, so a shape needs to be requested only once to stay on screen for its whole time.
 */
#include "shared/views/debug_drawing.h"

#include "ecs_world/contexts.h"
#include "ecs_world/debug_context.h"
#include "platform/scene/debug_lines.h"
#include "shared/entities/destroy_companion.h"
#include "shared/foundation/debug_shapes.h"
#include "shared/services/time_service.h"
#include "shared/views/debug_components.h"

namespace Qel::Lumo::Shared {

void DebugCompanion::DrawDebugCircle(Contexts& contexts, Vector3 center, float radius, Color color, float showTime) {
    DebugEntity& drawing = contexts.debug().CreateEntity();
    drawing.AddDebugCircle({center, radius, color});
    DestroyCompanion::DestroyAfter(drawing, showTime);
}

void DebugCompanion::DrawDebugLine(Contexts& contexts, Vector3 from, Vector3 to, Color color, float showTime) {
    constexpr float MinSqrLength = 0.01F;
    // The squared length is compared, so 0.01 stands for 0.1 m: a line of 0.05 m gives 0.0025 and
    // is dropped before an entity is created.
    if (Dot(to - from, to - from) < MinSqrLength) {
        return;
    }
    DebugEntity& drawing = contexts.debug().CreateEntity();
    drawing.AddDebugLine({from, to, color});
    // The countdown is attached at creation, because the destroying system goes only through
    // entities in the `Destroy` group.
    DestroyCompanion::DestroyAfter(drawing, showTime);
}

DebugSystem::DebugSystem(Contexts& contexts, DebugLines& canvas)
    : _canvas(canvas), _lines(contexts.debug().GetGroup(DebugMatcher::DebugLine)),
      _circles(contexts.debug().GetGroup(DebugMatcher::DebugCircle)) {}

void DebugSystem::Execute() {
    constexpr int CircleSegments = 20;
    for (const DebugEntity& drawing : _lines) {
        const auto& [from, to, color] = drawing.debugLine();
        _canvas.Draw(from, to, color);
    }
    for (const DebugEntity& drawing : _circles) {
        const auto& [center, radius, color] = drawing.debugCircle();
        // Equal radii turn the ellipse into a circle, approximated here by 20 segments.
        DebugUtils::DrawEllipse(_canvas, center, Vector3::Forward, Vector3::Up, radius, radius, CircleSegments, color);
    }
}

DebugDestroySystem::DebugDestroySystem(Contexts& contexts, const ITimeService& time)
    : _time(time), _drawings(contexts.debug().GetGroup(DebugMatcher::Destroy)) {}

void DebugDestroySystem::Execute() {
    for (DebugEntity& drawing : _drawings) {
        // Each run takes the last frame's duration off the remaining time, so this has to run once
        // per frame for `showTime` to hold in seconds.
        if (DestroyCompanion::CountDown(drawing, _time.TimeSinceLastFrameSeconds())) {
            drawing.Destroy();
        }
    }
}

} // namespace Qel::Lumo::Shared
