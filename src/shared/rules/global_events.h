#pragma once

#include "platform/scene/scene_component.h"
#include "shared/simulation/meta_load.h"

namespace Qel::Lumo::Shared {

// A global event happens to the whole match when a certain entity dies: a map object that resets the beacons of all
// but its destroyer's team, one that grants its destroyer's team win points, and the turret boss, whose killer every
// client hears of. The room alone runs them, in the slot of the dead.

class ISrvNetworkService;
struct ServerGamePipeline;

/// Marks a map object whose destruction takes every beacon of the other teams back to neutral.
class ResetBeaconsGlobalEventDescription final : public SceneComponent {};

/// Marks a map object whose destruction pays its destroyer's team win points.
class GrantBeaconPointsToTeamGlobalEventDescription final : public SceneComponent {
public:
    void Describe(Fields& fields) override;

    int pointsAmount = 0;
};

/// Notes the event of a map object that is a root of the descriptions.
class ResetBeaconsGlobalEventLoadSystem final : public IMetaLoadNestedDataSystem {
public:
    void LoadNestedData(Contexts& contexts, IMetaIdProvider& metaIdProvider, MetaId rootId, MetaEntity& rootEntity,
                        SceneObject& rootSource) override;
};

class GrantBeaconPointsToTeamGlobalEventLoadSystem final : public IMetaLoadNestedDataSystem {
public:
    void LoadNestedData(Contexts& contexts, IMetaIdProvider& metaIdProvider, MetaId rootId, MetaEntity& rootEntity,
                        SceneObject& rootSource) override;
};

namespace ResetBeaconsGlobalEventClientModule {
void Init(ClientGameBuilder& builder);
}

namespace GrantBeaconPointsToTeamGlobalEventClientModule {
void Init(ClientGameBuilder& builder);
}

/// The beacon modes'.
namespace ResetBeaconsGlobalEventServerModule {
void Init(Contexts& contexts, ServerGamePipeline& pipeline);
}

namespace GrantBeaconPointsToTeamGlobalEventServerModule {
void Init(Contexts& contexts, ServerGamePipeline& pipeline);
}

/// Every mode's.
namespace BossGlobalEventServerModule {
void Init(Contexts& contexts, ServerGamePipeline& pipeline, ISrvNetworkService& network);
}

} // namespace Qel::Lumo::Shared
