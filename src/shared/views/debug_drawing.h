#pragma once

#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class DebugLines;
}

namespace Qel::Lumo::Shared {

class ITimeService;

/// Draws into the battle for developers, for `showTime` seconds.
namespace DebugCompanion {
void DrawDebugCircle(Contexts& contexts, Vector3 center, float radius, Color color, float showTime);
/// A line shorter than 0.1 m is not drawn.
void DrawDebugLine(Contexts& contexts, Vector3 from, Vector3 to, Color color, float showTime);
} // namespace DebugCompanion

/// Shows those drawings.
class DebugSystem final : public IExecuteSystem {
public:
    DebugSystem(Contexts& contexts, DebugLines& canvas);
    void Execute() override;

private:
    DebugLines& _canvas;
    Group<DebugEntity>& _lines;
    Group<DebugEntity>& _circles;
};

/// Removes each when its time is up.
class DebugDestroySystem final : public IExecuteSystem {
public:
    DebugDestroySystem(Contexts& contexts, const ITimeService& time);
    void Execute() override;

private:
    const ITimeService& _time;
    Group<DebugEntity>& _drawings;
};

} // namespace Qel::Lumo::Shared
