/*
 * Runs damage zones from the weapon's spawn to the damage dealt. A new weapon's zones are sorted
 * into groups that share damage, and zones made by one client are relayed to the others in
 * batches. Clients record which entities they see in which zones; the server counts these
 * sightings as votes, marks the zones that got enough, and deals damage to the marked entities
 * once a second. The marks are the only link between voting and damage, so voting has to come
 * first, then damage, then the removal of the marks.
 */
#include "shared/damage/damage_zones.h"

#include <cmath>

#include "base/exceptions.h"
#include "base/format.h"
#include "base/text.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/meta_context.h"
#include "ecs_world/server_context.h"
#include "meta_model/config/lumo_game_config.h"
#include "shared/combat/damage_utils.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/entities/replication_utils.h"
#include "shared/loadout/weapon_attributes.h"
#include "shared/netcode/message_handlers.h"
#include "shared/netcode/network_message.h"
#include "shared/netcode/srv_network_service.h"
#include "shared/players/meta_components.h"
#include "shared/players/player_components.h"
#include "shared/services/time_service.h"
#include "shared/simulation/server_game_pipeline.h"
#include "shared/teams/ai_companion.h"
#include "shared/teams/game_utils.h"
#include "shared/teams/team_utils.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Shared {
namespace {

// Goes on from the iterator that erase returns, as the erased one is no longer valid. The number
// removed lets the caller correct a zone's count without counting again.
template <class Predicate>
int EraseIf(OrderedSet<DamageZoneBeholderUnit>& sightings, Predicate isRemoved) {
    int removed = 0;
    for (auto sighting = sightings.begin(); sighting != sightings.end();) {
        if (isRemoved(*sighting)) {
            sighting = sightings.erase(sighting);
            ++removed;
        } else {
            ++sighting;
        }
    }
    return removed;
}

/// Halves go to the even neighbour: one voter needs no vote, two need one, five need two.
std::uint32_t VoteThreshold(std::size_t voters) {
    // Three voters give 1.5 and so need two votes. A threshold of 0 still takes one vote in
    // practice, because only sightings that somebody reported are on the list.
    return static_cast<std::uint32_t>(std::nearbyint(static_cast<float>(voters) * 0.5F));
}

// Sets `isNewGroup` when the caller has to create the group's entity. The weapon needs a parent
// for the slot and character kinds, and for the team kind when no team is found; the slot kind
// needs a slot number as well.
DamageZoneGroupId ResolveGroup(DamageGroupIdManager& groups, const ServerEntity& weapon, const Contexts& contexts,
                               const std::string& assetName, DamageZoneGroupTypes groupType, bool& isNewGroup) {
    switch (groupType) {
    case DamageZoneGroupTypes::None:
        // A fresh id on each call keeps this zone's damage apart from that of all other zones,
        // even those of the same weapon.
        isNewGroup = true;
        return groups.NewUniqueDamageGroupId();
    case DamageZoneGroupTypes::Slot:
        return groups.GetSlotDamageGroupId(weapon.parent().Value, assetName, weapon.characterSlotNumber().value,
                                           isNewGroup);
    case DamageZoneGroupTypes::Character:
        return groups.GetCharacterDamageGroupId(weapon.parent().Value, assetName, isNewGroup);
    case DamageZoneGroupTypes::Team:
        if (const Maybe<Team> team = TeamUtils::GetTeam(weapon, contexts)) {
            return groups.GetTeamDamageGroupId(*team, assetName, isNewGroup);
        }
        // Without a team, the zones are shared within the one character instead.
        return groups.GetCharacterDamageGroupId(weapon.parent().Value, assetName, isNewGroup);
    }
    // Reached only by a number that is none of the enumerators.
    throw ArgumentOutOfRangeException(Format("damageZoneGroupType: {0}", static_cast<int>(groupType)));
}

/// Gives each zone that a new weapon can leave its group, and tells every client the weapon's groups.
class ServerDamageZoneEnrichWeaponOnSpawnSystem final : public ISpawnChildrenSystem {
public:
    ServerDamageZoneEnrichWeaponOnSpawnSystem(Contexts& contexts, DamageGroupIdManager& damageGroupIdManager,
                                              const Model::LumoGameConfig& gameConfig)
        : _contexts(contexts), _damageGroupIdManager(damageGroupIdManager), _gameConfig(gameConfig) {}

    void Execute(ServerEntity& weapon) override {
        if (weapon.hasWeaponShadow() || !weapon.hasMetaRef()) {
            return;
        }
        // The list is kept between weapons to reuse its memory, so the previous weapon's groups
        // have to go first.
        _reusableDamageGroupAssigment.clear();
        for (const MetaEntity& zone : _contexts.meta().GetEntitiesWithMetaParentId(weapon.metaRef().value)) {
            if (zone.hasDamageZoneDescription() && zone.hasMetaSourceLink()) {
                Assign(weapon, zone);
            }
        }
        if (!_reusableDamageGroupAssigment.empty()) {
            auto& map = EntityUtils::GetOrAdd<DamageZoneGroupsMapComponent>(weapon);
            // Appends, so that entries already in the weapon's map stay.
            map.zones.insert(map.zones.end(), _reusableDamageGroupAssigment.begin(),
                             _reusableDamageGroupAssigment.end());
            ReplicationUtils::AddReplication<DamageZoneGroupsMapComponent>(weapon, ReplicationKind::Public);
        }
    }

private:
    void Assign(const ServerEntity& weapon, const MetaEntity& zone) {
        const std::string& name = zone.metaSourceLink().link.AssetName;
        const DamageZoneDescriptionComponent& description = zone.damageZoneDescription();
        bool isNewGroup = false;
        const DamageZoneGroupId groupId =
            ResolveGroup(_damageGroupIdManager, weapon, _contexts, name, description.damageGroupType, isNewGroup);
        // The weapon's own balance takes precedence over the number in the zone's template.
        const std::uint32_t damage = BalanceDamage(weapon).GetOrElse(description.damage);
        _reusableDamageGroupAssigment.emplace_back(name, groupId);

        // The first weapon of a group creates the entity that carries the group's damage, and
        // voting finds it later by the group's id.
        if (isNewGroup) {
            ServerEntity& group = _contexts.server().CreateEntity();
            group.AddDamageZoneGroup({groupId});
            group.AddSrvOverwriteDamage({damage});
        } else if (ServerEntity* group = _contexts.server().GetEntityWithDamageZoneGroup(groupId)) {
            // A group deals the highest damage among its weapons, not their sum: after weapons
            // with 100, 150 and 80 it stands at 150, in whatever order they came.
            group->ReplaceSrvOverwriteDamage({std::max(group->srvOverwriteDamage().value, damage)});
        }
    }

    Maybe<std::uint32_t> BalanceDamage(const ServerEntity& weapon) const {
        if (!weapon.hasWeapon()) {
            return {};
        }
        const auto* description = _gameConfig.Weapons.Find(weapon.weapon().id);
        if (description == nullptr) {
            return {};
        }
        const WeaponAttributes attributes(**description, weapon.weapon());
        // Tells a missing attribute from one that is zero. Without this check, the default of 0
        // below would replace the template's damage for weapons that do not set the attribute.
        if (!attributes.Find(Engine::BundleKey(DamageZoneConst::DamageZoneDamage))) {
            return {};
        }
        return static_cast<std::uint32_t>(attributes.GetInt(Engine::BundleKey(DamageZoneConst::DamageZoneDamage), 0));
    }

    Contexts& _contexts;
    DamageGroupIdManager& _damageGroupIdManager;
    const Model::LumoGameConfig& _gameConfig;
    std::vector<std::pair<std::string, DamageZoneGroupId>> _reusableDamageGroupAssigment;
};

/// Keeps the zones that a client made with weapons that it controls, for the next relay.
class ServerDamageZoneAggregateRequestsSystem final : public ServerNetworkMessageHandlerBase<SpawnDamageZoneRPC> {
public:
    ServerDamageZoneAggregateRequestsSystem(Contexts& contexts,
                                            std::shared_ptr<DamageZoneRequestsAggregator> aggregator)
        : ServerNetworkMessageHandlerBase(contexts), _contexts(contexts), _aggregator(std::move(aggregator)) {}

private:
    void Handle(const PlayerId& playerId, const std::shared_ptr<INetworkPeer>&,
                const SpawnDamageZoneRPC& message) override {
        for (const SpawnDamageZoneRequest& request : message.SpawnRequests) {
            const ServerEntity* weapon =
                _contexts.server().GetEntityWithEntityIdentity(RukEntityId(request.ZoneParentId));
            // Each request is judged by itself: one for an unknown weapon, or for one that the
            // sender does not control, is dropped while the rest of the message still counts.
            if (weapon != nullptr && AiCompanion::ControlledBy(*weapon, _contexts, playerId)) {
                _aggregator->AddRequest(request);
            }
        }
    }

    Contexts& _contexts;
    std::shared_ptr<DamageZoneRequestsAggregator> _aggregator;
};

/// Sends the kept zones to every connected client on the fourth frame that has any, the makers' clients included.
class ServerDamageZoneForwardRequestsSystem final : public IExecuteSystem {
public:
    static constexpr int AggregationPeriod = 4;

    ServerDamageZoneForwardRequestsSystem(Contexts& contexts, ISrvNetworkService& network,
                                          std::shared_ptr<DamageZoneRequestsAggregator> aggregator)
        : _contexts(contexts), _roomActors(contexts.server().GetGroup(ServerMatcher::Actor)), _network(network),
          _aggregator(std::move(aggregator)) {}

    void Execute() override {
        // The order of the two tests matters, as the counter only goes down while requests are
        // waiting. From 4 it passes through 4, 3 and 2 without sending, and the fourth such frame
        // finds 1 and sends.
        if (_aggregator->RequestsCount() == 0 || _framesToSend-- != 1) {
            return;
        }
        // Resets on leaving the function, also when sending throws, so a batch is never sent a
        // second time and the next one waits its full period.
        struct Reset {
            ServerDamageZoneForwardRequestsSystem& system;
            ~Reset() {
                system._aggregator->Clean();
                system._reusableActors.clear();
                system._framesToSend = AggregationPeriod;
            }
        } reset{*this};
        // The network service leaves out the actors without a peer.
        for (ServerEntity& actor : _roomActors) {
            _reusableActors.emplace_back(actor, _contexts);
        }
        _network.SendReliable(MakeMessage(SpawnDamageZoneRPC{_aggregator->GetRequests()}), _reusableActors);
    }

private:
    Contexts& _contexts;
    int _framesToSend = AggregationPeriod;
    Group<ServerEntity>& _roomActors;
    std::vector<SrvActor> _reusableActors;
    ISrvNetworkService& _network;
    std::shared_ptr<DamageZoneRequestsAggregator> _aggregator;
};

} // namespace

DamageZoneGroupId DamageGroupIdManager::GetDamageZoneGroupId(const std::string& stringId, bool& isNewGroup) {
    // Lower case makes asset names that differ only in case share a group.
    const std::string key = Text::ToLower(stringId);
    if (const auto found = _groupsIds.find(key); found != _groupsIds.end()) {
        isNewGroup = false;
        return found->second;
    }
    isNewGroup = true;
    // Remembers the id, so that a later call with the same text gets it back with `isNewGroup`
    // false.
    return _groupsIds[key] = NewUniqueDamageGroupId();
}

DamageZoneGroupId DamageGroupIdManager::GetSlotDamageGroupId(RukEntityId weaponParentId, const std::string& assetName,
                                                             std::uint32_t slotNumber, bool& isNewGroup) {
    // For parent 12, asset Fire and slot 2 the text is P12-AFire-S2. The same asset in slot 3 gets
    // another group, and so does the character's own P12-AFire.
    return GetDamageZoneGroupId(Format("P{0}-A{1}-S{2}", weaponParentId.Value(), assetName, slotNumber), isNewGroup);
}

DamageZoneGroupId DamageGroupIdManager::GetCharacterDamageGroupId(RukEntityId entityId, const std::string& assetName,
                                                                  bool& isNewGroup) {
    return GetDamageZoneGroupId(Format("P{0}-A{1}", entityId.Value(), assetName), isNewGroup);
}

DamageZoneGroupId DamageGroupIdManager::GetTeamDamageGroupId(Team team, const std::string& assetName,
                                                             bool& isNewGroup) {
    // The T in front keeps team groups apart from those that start with a parent's P.
    return GetDamageZoneGroupId(Format("T{0}-A{1}", team.ToString(), assetName), isNewGroup);
}

void DamageZoneBeholderCompanion::RegisterEntityInZone(ZoneBeholderComponent& beholder, const ZoneInstanceId& zoneId,
                                                       RukEntityId entityId) {
    // Counts only a sighting that was not there yet, so registering an entity again in each frame
    // does not inflate the zone's population.
    if (beholder.populatedZones.insert({zoneId, entityId}).second) {
        ++beholder.zonePopulation[zoneId];
    }
}

void DamageZoneBeholderCompanion::RegisterEntityInZone(ZoneBeholderComponent& beholder, RukEntityId zoneId,
                                                       RukEntityId entityId) {
    RegisterEntityInZone(beholder, ZoneInstanceId::Specific(zoneId), entityId);
}

void DamageZoneBeholderCompanion::RemoveEntityInZone(ZoneBeholderComponent& beholder, const ZoneInstanceId& zoneId,
                                                     RukEntityId entityId) {
    // An entity that was not registered in the zone must not lower its count.
    if (!beholder.populatedZones.erase(DamageZoneBeholderUnit{zoneId, entityId})) {
        return;
    }
    // The count stops at zero, and the zone's entry stays in the map even then. That is why other
    // code here tests for a count of zero as well as for a missing entry.
    if (const auto count = beholder.zonePopulation.find(zoneId);
        count != beholder.zonePopulation.end() && count->second >= 1) {
        --count->second;
    }
}

void DamageZoneBeholderCompanion::RemoveEntityInZone(ZoneBeholderComponent& beholder, RukEntityId zoneId,
                                                     RukEntityId entityId) {
    RemoveEntityInZone(beholder, ZoneInstanceId::Specific(zoneId), entityId);
}

void DamageZoneBeholderCompanion::ClearZone(ZoneBeholderComponent& beholder, const ZoneInstanceId& zoneId) {
    const auto count = beholder.zonePopulation.find(zoneId);
    // The count serves as a quick test that spares a walk through all sightings. It works only
    // while the counts agree with the set.
    if (count == beholder.zonePopulation.end() || count->second == 0) {
        return;
    }
    EraseIf(beholder.populatedZones,
            [&zoneId](const DamageZoneBeholderUnit& sighting) { return sighting.ZoneId == zoneId; });
    beholder.zonePopulation.erase(zoneId);
}

void DamageZoneBeholderCompanion::ClearZone(ZoneBeholderComponent& beholder, RukEntityId zoneId) {
    ClearZone(beholder, ZoneInstanceId::Specific(zoneId));
}

void DamageZoneBeholderCompanion::RemoveObsoleteEntities(ZoneBeholderComponent& beholder, const ClientContext& context,
                                                         const ZoneInstanceId& zoneId) {
    const auto count = beholder.zonePopulation.find(zoneId);
    if (count == beholder.zonePopulation.end() || count->second == 0) {
        return;
    }
    // Drops the zone's targets that no longer exist or are disabled, and takes their number off
    // the count. With three sightings, one target gone and one disabled, the count falls from 3 to
    // 1.
    const int removed = EraseIf(beholder.populatedZones, [&](const DamageZoneBeholderUnit& sighting) {
        if (!(sighting.ZoneId == zoneId)) {
            return false;
        }
        const ClientEntity* target = context.GetEntityWithEntityIdentity(sighting.TargetId);
        return target == nullptr || !target->IsEnabled();
    });
    count->second -= removed;
}

void DamageZoneRequestsAggregator::RequestDamageZoneOnOtherClients(const ClientEntity& weapon,
                                                                   const MetaSourceLink& metaSourceLink,
                                                                   Vector3 position) {
    // The weapon's id travels as the zone's parent, and the server looks it up to decide whether
    // the sender controls that weapon.
    AddRequest({.ZoneParentId = weapon.entityIdentity().value.Value(),
                .ZoneMetaLinkType = static_cast<std::uint8_t>(metaSourceLink.SourceType),
                .ZoneMetaLinkName = metaSourceLink.AssetName,
                .SpawnPosition = position});
}

void ServerDamageZoneGameModule::Init(Contexts& contexts, const Model::LumoGameConfig& gameConfig,
                                      ServerGamePipeline& pipeline, ISrvNetworkService& network,
                                      DamageGroupIdManager& damageGroupIdManager) {
    pipeline.spawnChildren.Add<ServerDamageZoneEnrichWeaponOnSpawnSystem>(contexts, damageGroupIdManager, gameConfig);
    // The receiving and the sending system share this one object: the first fills it, and the
    // second empties it after each batch. Shared ownership keeps it alive for as long as either
    // exists.
    const auto aggregator = std::make_shared<DamageZoneRequestsAggregator>();
    pipeline.execute.Add<ServerDamageZoneAggregateRequestsSystem>(contexts, aggregator);
    pipeline.execute.Add<ServerDamageZoneForwardRequestsSystem>(contexts, network, aggregator);
}

ServerZoneVotingSystem::ServerZoneVotingSystem(Contexts& contexts)
    : _contexts(contexts), _beholders(contexts.client().GetGroup(ClientMatcher::ZoneBeholder)) {}

void ServerZoneVotingSystem::Execute() {
    if (!GameUtils::IsBattleState(_contexts)) {
        return;
    }
    // Votes count for one frame only. Clearing them on every way out, exceptions included, keeps
    // old votes from adding up until a single client could pass the threshold.
    struct Forget {
        std::vector<std::pair<DamageZoneBeholderUnit, std::uint32_t>>& votes;
        ~Forget() { votes.clear(); }
    } forget{_votesCount};
    Count();
    // All beholders count as voters, also those that saw nothing. With four of them, a sighting
    // needs two votes.
    Publish(VoteThreshold(_beholders.Count()));
}

void ServerZoneVotingSystem::Count() {
    for (const ClientEntity& voter : _beholders) {
        for (const DamageZoneBeholderUnit& sighting : voter.zoneBeholder().populatedZones) {
            const auto known =
                std::ranges::find(_votesCount, sighting, &std::pair<DamageZoneBeholderUnit, std::uint32_t>::first);
            // A voter's sightings form a set, so one client adds at most one vote to each pair of
            // zone and target.
            if (known != _votesCount.end()) {
                ++known->second;
            } else {
                _votesCount.emplace_back(sighting, 1);
            }
        }
    }
}

void ServerZoneVotingSystem::Publish(std::uint32_t threshold) {
    for (const auto& [sighting, votes] : _votesCount) {
        if (votes < threshold) {
            continue;
        }
        ServerEntity* zone = FindZoneEntity(sighting.ZoneId);
        // The zone or its group may have gone since the clients saw it; such votes are dropped.
        if (zone == nullptr) {
            continue;
        }
        auto& populated = EntityUtils::GetOrAdd<ZonePopulatedComponent>(*zone);
        // A group's sightings all land on one entity, so the parents that they came through are
        // kept beside them; the damage is later divided among these. A target seen in two zones of
        // the group is still listed once.
        if (!sighting.ZoneId.IsSpecificZone()) {
            EntityUtils::GetOrAdd<ZoneOwnersComponent>(*zone).ids.insert(sighting.ZoneId.GroupZoneParentId());
        }
        populated.population.insert(sighting.TargetId);
    }
}

ServerEntity* ServerZoneVotingSystem::FindZoneEntity(const ZoneInstanceId& zoneInstanceId) const {
    // A single zone is found by its own entity id, a grouped one through the entity that was
    // created for the group when a weapon spawned.
    if (zoneInstanceId.IsSpecificZone()) {
        return _contexts.server().GetEntityWithEntityIdentity(zoneInstanceId.SpecificZoneId());
    }
    return _contexts.server().GetEntityWithDamageZoneGroup(zoneInstanceId.GroupId());
}

ServerZoneCleanVotingEventsSystem::ServerZoneCleanVotingEventsSystem(Contexts& contexts)
    : _votingEvents(
          contexts.server().GetGroup(ServerMatcher::AnyOf(ServerMatcher::ZonePopulated, ServerMatcher::ZoneOwners))) {}

void ServerZoneCleanVotingEventsSystem::Execute() {
    _tempForRemoveBuff.clear();
    // Removing a component can take an entity out of the group, so the entities are copied out
    // before the group is changed.
    for (ServerEntity& zone : _votingEvents) {
        _tempForRemoveBuff.push_back(&zone);
    }
    for (ServerEntity* zone : _tempForRemoveBuff) {
        // The matcher accepts either component alone, so each has to be checked before it is
        // removed.
        if (zone->hasZonePopulated()) {
            zone->RemoveZonePopulated();
        }
        if (zone->hasZoneOwners()) {
            zone->RemoveZoneOwners();
        }
    }
    // Leaves no pointers to entities behind for the next frame.
    _tempForRemoveBuff.clear();
}

ServerDamageZoneDealDamageSystem::ServerDamageZoneDealDamageSystem(Contexts& contexts, const ITimeService& timeService)
    : _contexts(contexts), _damageZones(contexts.server().GetGroup(
                               ServerMatcher::AllOf(ServerMatcher::ZonePopulated, ServerMatcher::SrvOverwriteDamage))),
      _timeService(timeService), _lastSecond(static_cast<int>(std::floor(timeService.TimeSinceStart()))) {}

void ServerDamageZoneDealDamageSystem::Execute() {
    if (!GameUtils::IsBattleState(_contexts)) {
        return;
    }
    const int now = static_cast<int>(std::floor(_timeService.TimeSinceStart()));
    // Damage falls in the first frame of each whole second: going from 12.9 to 13.02 deals it, and
    // 13.5 does not. A jump from 12.9 to 15.1 deals it once, not three times. Only entities voted
    // in at that very frame are hit, as the marks do not outlast it.
    if (std::exchange(_lastSecond, now) == now) {
        return;
    }
    for (const ServerEntity& zone : _damageZones) {
        const std::uint32_t damage = zone.srvOverwriteDamage().value;
        // The identity is tested first: an entity that has one is treated as a single zone with
        // its full damage, and only others are looked at as groups.
        if (zone.hasEntityIdentity()) {
            DealSpecific(zone, damage);
        } else if (zone.hasDamageZoneGroup() && zone.hasZoneOwners()) {
            DealGroup(zone, damage);
        }
    }
}

void ServerDamageZoneDealDamageSystem::DealSpecific(const ServerEntity& zone, std::uint32_t damage) {
    // A zone without an owner still does damage, which then counts for the system.
    const RukActorId owner = zone.hasOwnerId() ? zone.ownerId().Value : RukActorId::System;
    for (const RukEntityId target : zone.zonePopulated().population) {
        DamageUtils::DoDamage(_contexts, {.sourceActorId = owner,
                                          .sourceId = zone.entityIdentity().value,
                                          .targetId = target,
                                          .damageKind = DamageKind::Kinetic,
                                          .hitsCount = 1,
                                          .damageAmount = damage});
    }
}

void ServerDamageZoneDealDamageSystem::DealGroup(const ServerEntity& zone, std::uint32_t damage) {
    const auto& owners = zone.zoneOwners().ids;
    // The owners cannot be empty here, because voting adds the component only together with a
    // first id. The division rounds down: 100 among three owners gives 33 each, so a target loses
    // 99 in all.
    const std::uint32_t share = damage / static_cast<std::uint32_t>(owners.size());
    for (const RukEntityId ownerId : owners) {
        const ServerEntity* weapon = _contexts.server().GetEntityWithEntityIdentity(ownerId);
        // The share of a weapon that has gone is lost, not spread over the others, as it was fixed
        // before this check.
        if (weapon == nullptr) {
            continue;
        }
        const RukActorId owner = weapon->hasOwnerId() ? weapon->ownerId().Value : RukActorId::System;
        // Every target takes one share from each weapon, so the damage is credited to all
        // contributors and a target's total does not exceed the group's.
        for (const RukEntityId target : zone.zonePopulated().population) {
            DamageUtils::DoDamage(_contexts, {.sourceActorId = owner,
                                              .sourceId = ownerId,
                                              .targetId = target,
                                              .damageKind = DamageKind::Kinetic,
                                              .hitsCount = 1,
                                              .damageAmount = share});
        }
    }
}

void ClientCleanLostZonesSystem::Execute() {
    ClientContext& client = _contexts.client();
    if (!client.hasLocalPlayer()) {
        return;
    }
    ClientEntity* actor = client.GetEntityWithActor(client.localPlayer().Id);
    // Only the local player's own beholder is tidied.
    if (actor == nullptr || !actor->hasZoneBeholder()) {
        return;
    }
    ZoneBeholderComponent& beholder = actor->zoneBeholder();
    for (const auto& [zoneId, count] : beholder.zonePopulation) {
        // Grouped zones are left alone, as they have no entity id of their own to look up. Zones
        // with a count of zero have no sightings left to clear.
        if (count != 0 && zoneId.IsSpecificZone() &&
            _contexts.server().GetEntityWithEntityIdentity(zoneId.SpecificZoneId()) == nullptr) {
            _lostZones.push_back(zoneId.SpecificZoneId());
        }
    }
    // Clearing a zone erases its entry from the map that the loop above walks, so it has to wait
    // until that loop is done.
    for (const RukEntityId zone : _lostZones) {
        DamageZoneBeholderCompanion::ClearZone(beholder, zone);
    }
    _lostZones.clear();
}

} // namespace Qel::Lumo::Shared
