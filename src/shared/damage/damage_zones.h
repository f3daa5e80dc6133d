#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "platform/math/vector.h"
#include "shared/damage/damage_zone_components.h"
#include "shared/foundation/team.h"
#include "shared/loadout/meta_id.h"
#include "shared/netcode/gameplay_messages.h"

namespace Qel::Lumo::Meta::Model {
struct LumoGameConfig;
}

namespace Qel::Lumo::Shared {

// A damage zone is ground that a hit leaves behind and that hurts whoever stands in it, once a second. Clients see who
// stands in which zone and report it in their zone beholders; the room deals the damage of what most of them report.
// The zones of one group share one damage: a target that stands in several of them is not hurt more.

class ITimeService;
class ISrvNetworkService;
struct ServerGamePipeline;

/// The balance keys that override a zone's template values, at the weapon's level and perks.
namespace DamageZoneConst {

inline constexpr std::string_view DamageZoneDamage = "DamageZone.Damage";
inline constexpr std::string_view ZoneRadius = "DamageZone.Radius";
inline constexpr std::string_view ZoneHeight = "DamageZone.Height";
inline constexpr std::string_view ZoneToGroundCenterPoint = "DamageZone.SnapToGroundCenterPoint";
inline constexpr std::string_view LifeTime = "DamageZone.LifeTime";

} // namespace DamageZoneConst

/// Hands out the room's zone groups. Ids start at 1 and are never given back.
class DamageGroupIdManager {
public:
    DamageZoneGroupId NewUniqueDamageGroupId() { return {_nextGroupId++}; }
    /// The group of a key, which is compared without regard to case; a new one if the key is new.
    DamageZoneGroupId GetDamageZoneGroupId(const std::string& stringId, bool& isNewGroup);

    DamageZoneGroupId GetSlotDamageGroupId(RukEntityId weaponParentId, const std::string& assetName,
                                           std::uint32_t slotNumber, bool& isNewGroup);
    DamageZoneGroupId GetCharacterDamageGroupId(RukEntityId entityId, const std::string& assetName, bool& isNewGroup);
    DamageZoneGroupId GetTeamDamageGroupId(Team team, const std::string& assetName, bool& isNewGroup);

private:
    std::uint32_t _nextGroupId = 1;
    OrderedMap<std::string, DamageZoneGroupId> _groupsIds;
};

/// The sightings of one client.
namespace DamageZoneBeholderCompanion {

/// Counts a sighting once, however often it is registered.
void RegisterEntityInZone(ZoneBeholderComponent& beholder, const ZoneInstanceId& zoneId, RukEntityId entityId);
void RegisterEntityInZone(ZoneBeholderComponent& beholder, RukEntityId zoneId, RukEntityId entityId);
/// The zone's count stays, also at 0.
void RemoveEntityInZone(ZoneBeholderComponent& beholder, const ZoneInstanceId& zoneId, RukEntityId entityId);
void RemoveEntityInZone(ZoneBeholderComponent& beholder, RukEntityId zoneId, RukEntityId entityId);
/// Forgets every sighting of a zone that has any.
void ClearZone(ZoneBeholderComponent& beholder, const ZoneInstanceId& zoneId);
void ClearZone(ZoneBeholderComponent& beholder, RukEntityId zoneId);
/// Forgets the targets of a zone that the client no longer has, or has disabled.
void RemoveObsoleteEntities(ZoneBeholderComponent& beholder, const ClientContext& context,
                            const ZoneInstanceId& zoneId);

} // namespace DamageZoneBeholderCompanion

/// Zones that one side has made and that the other clients should make too, until they are sent.
class DamageZoneRequestsAggregator {
public:
    void RequestDamageZoneOnOtherClients(const ClientEntity& weapon, const MetaSourceLink& metaSourceLink,
                                         Vector3 position);
    void AddRequest(SpawnDamageZoneRequest request) { _requests.push_back(std::move(request)); }
    std::vector<SpawnDamageZoneRequest>& GetRequests() { return _requests; }
    std::size_t RequestsCount() const { return _requests.size(); }
    void Clean() { _requests.clear(); }

private:
    std::vector<SpawnDamageZoneRequest> _requests;
};

/// The room's share: groups for each spawned weapon's zones, the relay of the clients' zones, and the damage.
namespace ServerDamageZoneGameModule {

void Init(Contexts& contexts, const Model::LumoGameConfig& gameConfig, ServerGamePipeline& pipeline,
          ISrvNetworkService& network, DamageGroupIdManager& damageGroupIdManager);

}

/// Decides, from what the clients report, who stands in which zone in this frame. Runs before any damage.
class ServerZoneVotingSystem final : public IExecuteSystem {
public:
    explicit ServerZoneVotingSystem(Contexts& contexts);
    void Execute() override;
    /// Null when the room has no such zone.
    ServerEntity* FindZoneEntity(const ZoneInstanceId& zoneInstanceId) const;

private:
    void Count();
    void Publish(std::uint32_t threshold);

    /// The sightings of this frame and their votes, in the order first seen. A frame sees a few, so they are found by
    /// a walk, and the list keeps its room for the next frame.
    std::vector<std::pair<DamageZoneBeholderUnit, std::uint32_t>> _votesCount;
    Contexts& _contexts;
    Group<ClientEntity>& _beholders;
};

/// The votes hold for their frame only. The last system of a frame.
class ServerZoneCleanVotingEventsSystem final : public IExecuteSystem {
public:
    explicit ServerZoneCleanVotingEventsSystem(Contexts& contexts);
    void Execute() override;

private:
    Group<ServerEntity>& _votingEvents;
    std::vector<ServerEntity*> _tempForRemoveBuff;
};

/// Once a second of room time, each zone voted populated hurts those inside. A group's damage is split evenly between
/// the weapons whose zones were voted populated.
class ServerDamageZoneDealDamageSystem final : public IExecuteSystem {
public:
    ServerDamageZoneDealDamageSystem(Contexts& contexts, const ITimeService& timeService);
    void Execute() override;

private:
    void DealSpecific(const ServerEntity& zone, std::uint32_t damage);
    void DealGroup(const ServerEntity& zone, std::uint32_t damage);

    Contexts& _contexts;
    Group<ServerEntity>& _damageZones;
    const ITimeService& _timeService;
    int _lastSecond;
};

/// Forgets the sightings of zones whose entity the room has removed.
class ClientCleanLostZonesSystem final : public IExecuteSystem {
public:
    explicit ClientCleanLostZonesSystem(Contexts& contexts) : _contexts(contexts) {}
    void Execute() override;

private:
    Contexts& _contexts;
    std::vector<RukEntityId> _lostZones;
};

} // namespace Qel::Lumo::Shared
