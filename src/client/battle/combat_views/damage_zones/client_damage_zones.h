#pragma once

#include <memory>
#include <vector>

#include "base/ordered_map.h"
#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "platform/assets/asset_fields.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_component.h"
#include "shared/damage/damage_zones.h"
#include "shared/foundation/identities.h"
#include "shared/simulation/meta_load.h"
#include "shared/simulation/processes.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Shared {
struct ProjectileSettings;
}

namespace Qel::Lumo::Client {

// The client's share of the damage zones: the client that controls a weapon makes the zones of its hits at once and
// has the room relay them to the others. Each client's views of the zones report who stands inside to its zone
// beholder, which it uploads; the room votes on those reports and deals the damage.

/// The damage part of a zone's definition, on a weapon's or a projectile's zone template.
class DamageZoneDescriptionBase : public SceneComponent {
public:
    void Describe(Fields& fields) override;
    /// Writes the definition into its description.
    virtual void CreateMeta(MetaEntity& zoneMeta) const;

    DamageZoneGroupTypes damageZoneGroupType{};
    std::uint32_t damage = 0; ///< each tick, unless the weapon's balance says otherwise
    bool damageShields = false;
};

/// A zone laid out as a field of hexagonal tiles around the hit.
class HexagonDamageZoneDescription final : public DamageZoneDescriptionBase {
public:
    void Describe(Fields& fields) override;
    void CreateMeta(MetaEntity& zoneMeta) const override;

    /// The zone's view, from "DamageZones/".
    std::string asset;
    float zoneRadius = 0; ///< in half tiles
    float lifeTime = 30;  ///< seconds
    float maxHeight = 0;  ///< metres that the field follows the ground up and down
    bool snapToGroundCenterPoint = false;
};

/// Gives a weapon a zone of its own, which its hits leave wherever its projectile has none.
class WeaponDamageZoneSettings final : public SceneComponent, public IMetaNestedDescriptionProvider {
public:
    void Describe(Fields& fields) override;
    void CreateMetaObjects(MetaContext& metaContext, IMetaIdProvider& metaIdProvider, SceneObject& rootSource,
                           MetaId rootId) override;

    Ref<HexagonDamageZoneDescription> damageZone;
};

namespace ClientDamageZoneUtils {

/// A zone's description under a weapon's, made from its template.
void DefineDamageZone(MetaContext& metaContext, IMetaIdProvider& metaIdProvider, MetaId rootId,
                      const MetaSourceLink& metaSourceLink, const DamageZoneDescriptionBase& damageZoneSettings);

/// Whether the weapon's zone of that template was made.
bool CreateDamageZoneFromMeta(Contexts& contexts, const Model::LumoGameConfig& gameConfig, const ClientEntity& weapon,
                              const MetaSourceLink& metaSourceLink, Vector3 position);
/// The group that the room gave the weapon's zone of that template; 0 when it gave none.
bool FindDamageZoneGroupId(const Contexts& contexts, const ClientEntity& weapon, const MetaSourceLink& metaSourceLink,
                           DamageZoneGroupId& outDamageZoneGroupId);
/// A zone that ends after its lifetime.
ClientEntity& CreateDamageZone(Contexts& contexts, const Model::LumoGameConfig& gameConfig, const ClientEntity& weapon,
                               Vector3 position, DamageZoneGroupId damageZoneGroupId,
                               const DamageZoneDescriptionComponent& damageZoneDescription,
                               const DamageZoneGeneratorComponent& damageZoneGeneratorComponent);

} // namespace ClientDamageZoneUtils

/// Describes the zones that a weapon's projectiles leave, those of projectiles fired by projectiles first.
class ClientProjectileDamageZoneMetaLoadSystem final : public IMetaLoadNestedDataSystem {
public:
    explicit ClientProjectileDamageZoneMetaLoadSystem(Assets& assets) : _assets(assets) {}

    void LoadNestedData(Contexts& contexts, IMetaIdProvider& metaIdProvider, MetaId rootId, MetaEntity& rootEntity,
                        SceneObject& rootSource) override;

private:
    void DefineZones(Contexts& contexts, IMetaIdProvider& metaIdProvider, MetaId rootId,
                     const ProjectileSettings& projectile);

    Assets& _assets;
};

namespace ClientDamageZoneGameModule {

/// The removal of every zone when the warm-up ends. The zones of projectiles are described with the templates, by
/// `ClientProjectileDamageZoneMetaLoadSystem`.
void Init(Contexts& contexts, ClientGameBuilder& builder);

/// The zones of this client's hits, their relay through the room, and those that the room relays.
void AddSystems(ClientExecutionPipeline& frame, Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                RukActorId localPlayerId);

} // namespace ClientDamageZoneGameModule

/// Keeps its view's entity out of the zones on the floor, as a hovering robot is.
class IgnoreFloorDamageZone final : public SceneComponent, public IViewControllerPart {
public:
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;
};

/// What a zone asks of the entity that takes a collider's damage, which is the same for every zone in a frame: none
/// where the collider has no such entity, or it has no identity.
struct DamageZoneTarget {
    ClientEntity* entity = nullptr;
    bool ignoresFloor = false;
    bool shielded = false;
    bool owned = false;
    Maybe<Team> ownerTeam; ///< Of its owner, if it has one.
};

/// Reports to the local beholder which robots and objects stand in its zone. One stays inside for `frameCount` frames
/// after its last contact with a tile.
class ClientDamageZoneViewController final : public SceneComponent,
                                             public IViewControllerPart,
                                             public IProcessHandler,
                                             public ITriggerListener {
public:
    /// Of a collider on several tiles, the zone reports what the first tile's stay reports.
    ClientDamageZoneViewController() { TakeFirstStaysOnly(); }

    void Describe(Fields& fields) override;
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;
    void OnTriggerStay(Collider& other) override;
    bool Hears(const Collider& other) const override { return Learn(other).target != nullptr; }
    bool RefusesWhileUnchanged(const Collider& other) const override {
        return ClientEntityUtil::HasNoViewInParents(other.Object());
    }

private:
    ProcessState Handle(Contexts& contexts, Shared::Entity& process, float deltaTime) override;
    void InitZone();
    bool Accepts(const DamageZoneTarget& target) const;

    /// What a touch of a collider reports to the local beholder, if it reports anything, and whether it has been
    /// reported in this frame: the tiles of a zone that a collider stands on all tell of it.
    struct Known {
        const Collider* collider = nullptr;
        ClientEntity* target = nullptr;
        bool reported = false;
    };

    Known& KnownOf(const Collider& other) const;
    /// Finds it out without looking among those known in this frame: the touches ask `Hears` of a collider once a
    /// frame, before they tell of it, and the first of two alike is the one found.
    Known& Learn(const Collider& other) const;

    bool damageShields = false;
    int frameCount = 5;
    bool isFloorDamageZone = true;

    OrderedMap<RukEntityId, int> _entitiesInsideZone; ///< the frames that each still counts as inside
    std::vector<RukEntityId> _reusableIdsToRemove;
    Contexts* _contexts = nullptr;
    Ref<ClientEntity> _entity;
    Ref<ClientEntity> _localPlayer;
    Ref<ClientEntity> _process;
    Maybe<Team> _team;
    Maybe<ZoneInstanceId> _zoneId;
    /// What `KnownOf` found for the colliders of this frame's touches, which the zone's tiles share. The touches of a
    /// frame are told at once, and telling them changes nothing that it reads, nor drops what they reported.
    mutable std::vector<Known> _targets;
    mutable std::int64_t _targetsFrame = -1;
};

} // namespace Qel::Lumo::Client
