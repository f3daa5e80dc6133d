#pragma once

#include <string>

#include "base/handle.h"
#include "platform/math/vector.h"
#include "shared/foundation/identities.h"
#include "shared/wire/wire_fwd.h"

namespace Qel::Lumo::Shared {

class IDynamicEnvironment;
class TravolatorZone;

/// A map object that can be switched, by the name of its scene node.
struct AnimatableObjectComponent {
    std::string id;

    void DescribeWire(WireLayout& wire);
};

/// A moving map object, by the name of its scene object.
struct DynamicEnvironmentComponent {
    std::string id;
    float timeScale = 0;
    bool activeOnStart = false;

    void DescribeWire(WireLayout& wire);
};

/// A moving object's own clock, in seconds.
struct DynamicEnvironmentObjectTimeComponent {
    float time = 0;

    void DescribeWire(WireLayout& wire);
};

/// The entity rides a moving object, at this offset from it.
struct DynamicEnvironmentLinkComponent {
    RukEntityId dynamicObjectId;
    Vector3 offset;

    void DescribeWire(WireLayout& wire);
};

/// The scene object of a moving map object.
struct DynamicEnvironmentViewLinkComponent {
    Handle<IDynamicEnvironment> dynamicObject;
};

/// A conveyor zone of the map.
struct TravolatorZoneComponent {
    Handle<TravolatorZone> zoneView;
};

/// Conveyors do not move the entity.
struct IgnoreTravolatorZoneComponent {};

} // namespace Qel::Lumo::Shared
