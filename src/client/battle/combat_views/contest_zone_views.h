#pragma once

#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_component.h"
#include "shared/combat/damage_types.h"
#include "shared/foundation/hierarchy_id.h"
#include "shared/foundation/identities.h"
#include "shared/rules/contest_zone_settings.h"
#include "shared/simulation/meta_load.h"
#include "shared/simulation/processes.h"
#include "shared/views/hierarchy.h"
#include "shared/views/view_systems.h"

namespace Qel::Platform {
class Animator;
class BoxCollider;
} // namespace Qel::Platform

namespace Qel::Lumo::Shared {
class AnimatableObjectDescription;
struct ZoneBeholderComponent;
} // namespace Qel::Lumo::Shared

namespace Qel::Lumo::Client {

class BeaconEngineDefinition;
class DeathZoneEngineDefinition;

/// A map's contest zone: when it opens and for how long, how it scores, and the areas that each side loses in turn.
class ContestZoneDescription final : public SceneComponent, public IMetaRootDescriptionProvider {
public:
    /// An area that closes when its side loses an event.
    struct BlockedAreaMap {
        void Describe(Fields& fields);
        ContestZoneSettings::BlockedAreaMap ToSerializable() const;

        std::vector<Ref<AnimatableObjectDescription>> animatableObjects;
        std::vector<Ref<DeathZoneEngineDefinition>> deathZones;
        std::vector<Ref<BeaconEngineDefinition>> beacons;
        /// The losing side's new base, each point facing along its forward axis.
        std::vector<Ref<SceneObject>> spawnPoints;
        std::string areaId;
        Ref<SceneObject> center;
    };

    void Describe(Fields& fields) override;
    void CreateMetaObjects(MetaContext& metaContext, IMetaIdProvider& metaIdProvider) override;
    ContestZoneSettings ToSettings() const;

private:
    float startTime = 0;
    float activateTime = 0;
    float contestTime = 0;
    float endingTime = 0;
    std::uint32_t repeatCount = 0;
    Ref<AnimatableObjectDescription> activateObject;
    std::string activateAnimationName;
    std::string deactivateAnimationName;
    std::uint32_t maxScore = 0;
    float timeBetweenScoreChanges = 1;
    std::vector<std::uint32_t> pointerPerDifference;
    std::string blockedMapAreaAnimationName;
    std::string warningAnimationName;
    std::vector<BlockedAreaMap> blockedAreasTeamA;
    std::vector<BlockedAreaMap> blockedAreasTeamB;
};

/// The zone's box. Each client reports the robots it sees inside to its beholder, and the room votes on the reports.
/// A robot stays reported for three frames after it was last seen inside, and leaves at once when it dies.
class ContestZoneTriggerView final : public SceneComponent,
                                     public ISceneSubView,
                                     public IProcessHandler,
                                     public ITriggerListener,
                                     public IHierarchyNode,
                                     public IHierarchyNodeIdProvider {
public:
    static constexpr int InitialFrameCount = 3;
    static HierarchyId ContestZoneTriggerId() { return HierarchyId::ValueOf("ContestZoneTrigger"); }

    HierarchyId Id() const override { return ContestZoneTriggerId(); }
    std::vector<HierarchyNodeTag> NodeTags() const override { return {HierarchyNodeTag::ContestZoneTrigger}; }
    SceneObject& Transform() const override { return Object(); }

    void Embed(Contexts& contexts) override;
    void Detach() override;
    void OnTriggerStay(Collider& other) override;
    bool Hears(const Collider& other) const override { return RobotOf(other) != nullptr; }
    bool RefusesWhileUnchanged(const Collider& other) const override;

    BoxCollider& GetCollider();
    /// The box's size in world space, for the minimap.
    Vector3 GetSize();

private:
    ProcessState Handle(Contexts& contexts, Shared::Entity& process, float deltaTime) override;
    ZoneBeholderComponent* LocalBeholder() const;
    Maybe<ZoneInstanceId> ZoneId() const;
    void Clear();

    /// The robot that a touch of `other` reports to the local beholder, if it reports one.
    ClientEntity* RobotOf(const Collider& other) const;

    Contexts* _contexts = nullptr;
    Ref<ClientEntity> _processEntity;
    Ref<BoxCollider> _collider;
    OrderedMap<RukEntityId, int> _entitiesInZoneCounters;
};

/// Turns a marker of the zone towards the side that leads while it is contested: -1 ours, 1 theirs, 0 nobody.
class ContestZoneBeaconView final : public SceneComponent, public ISceneSubView, public IProcessHandler {
public:
    static constexpr float OwnedByAllyTeam = -1;
    static constexpr float OwnedByNoOne = 0;
    static constexpr float OwnedByEnemyTeam = 1;

    void Describe(Fields& fields) override;
    void Embed(Contexts& contexts) override;
    void Detach() override;

private:
    ProcessState Handle(Contexts& contexts, Shared::Entity& process, float deltaTime) override;

    Ref<Animator> _animator;
    std::string _paramName;
    std::int32_t _paramHash = 0;
    Contexts* _contexts = nullptr;
    Ref<ClientEntity> _processEntity;
};

} // namespace Qel::Lumo::Client
