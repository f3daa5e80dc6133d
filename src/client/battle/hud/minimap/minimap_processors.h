#pragma once

#include <memory>
#include <vector>

#include "ecs_world/fwd.h"
#include "platform/math/vector.h"
#include "shared/foundation/identities.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {
class HierarchyLocator;
}

namespace Qel::Lumo::Client {

class GuiControllerMinimapScreen;
class MinimapManager;

/// Keeps one kind of marker on one minimap in step with the battle. It must not outlive its minimap.
class IMinimapEntityProcessor {
public:
    virtual ~IMinimapEntityProcessor() = default;
    /// Once a frame.
    virtual void Execute() = 0;
};

/// The turn in degrees of the player's own marker for a camera looking along `forward`: 0 along +z, 90 along -x, and
/// 180 along -z exactly.
float MinimapHeading(Vector3 forward);

/// All the processors of one minimap, in their order.
class MinimapProcessors {
public:
    /// What the processors read and write.
    struct Scope {
        Contexts& contexts;
        GuiControllerMinimapScreen& screen;
        const HierarchyLocator& hierarchyLocator;
    };

    /// Follows the watched robot.
    static MinimapProcessors ForCorner(const Scope& scope, RukActorId playerId);
    static MinimapProcessors ForFullScreen(const Scope& scope, RukActorId playerId);
    /// Turns the beacons into the choice of a spawn point.
    static MinimapProcessors ForSpawnPanel(const Scope& scope, const MinimapManager& minimapManager);

    void Execute() const;

private:
    template <class Processor, class... Arguments>
    void Add(const Scope& scope, const Arguments&... arguments);
    void AddBattlefield(const Scope& scope);

    std::vector<std::unique_ptr<IMinimapEntityProcessor>> _processors;
};

} // namespace Qel::Lumo::Client
