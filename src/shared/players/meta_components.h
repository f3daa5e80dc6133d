#pragma once

#include <memory>
#include <string>

#include "base/handle.h"
#include "shared/loadout/meta_id.h"
#include "shared/namespaces.h"
#include "shared/wire/wire_fwd.h"

namespace Qel::Platform {
class SceneObject;
}

namespace Qel::Lumo::Shared {

class ResourceHolder;

/// The identity of a description in the meta context.
struct MetaIdComponent {
    MetaId value;

    void DescribeWire(WireLayout& wire);
};

/// The root under which a nested description was loaded.
struct MetaParentIdComponent {
    MetaId value;

    void DescribeWire(WireLayout& wire);
};

/// The lower-case name of the template that this description is a part of.
struct MetaPartOfComponent {
    std::string parentMetaId;

    void DescribeWire(WireLayout& wire);
};

/// A root description while it is being loaded: its scene object and what keeps that loaded.
struct MetaRootComponent {
    Handle<SceneObject> source;
    std::shared_ptr<const ResourceHolder> holder;
};

/// The description that the entity was made from.
struct MetaRef {
    MetaId value;

    void DescribeWire(WireLayout& wire);
};

/// The weapon or projectile that defines this.
struct MetaSourceLinkComponent {
    MetaSourceLink link;

    void DescribeWire(WireLayout& wire);
};

/// The level of the entity's predefined weapons, in place of their own.
struct MetaOverridePredefinedLevelComponent {
    int newLevel = 0;
};

} // namespace Qel::Lumo::Shared
