/*
 * Gives one player or bot its behaviour by reading and writing components on its entity. The
 * object holds just two pointers, so its methods are const even where they change the world, and
 * copies of an actor see the same peer, activity time and drop team. Drop team members are
 * entities of their own, tied to the actor by an owner id equal to its actor id.
 * SetDropTeamMembers builds them and the getters find them again through that id.
 */
#include "shared/netcode/srv_actor.h"

#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "meta_model/items/drop_teams/matched_drop_team.h"
#include "shared/entities/core_components.h"
#include "shared/entities/replication_utils.h"
#include "shared/foundation/ensure.h"
#include "shared/netcode/network_components.h"
#include "shared/netcode/network_peer.h"
#include "shared/players/drop_team_components.h"
#include "shared/players/player_components.h"
#include "shared/rules/statistic_components.h"

namespace Qel::Lumo::Shared {
namespace {

DropTeamMemberComponent ToComponent(const Model::MatchedPlayerDropTeamMember& member) {
    const auto& robot = member.Character;
    DropTeamMemberComponent component{
        .character = {robot.Id(), robot.ItemId(), robot.GetProgressLevel(), robot.GetProgressPerksLevels()}};
    // The slot is the key of the source entry, so it is copied into the weapon's own record, which
    // would otherwise not tell where the weapon belongs.
    for (const auto& [slot, weapon] : member.Weapons) {
        component.weapons.push_back({weapon.Id(), slot, weapon.GetProgressLevel(), weapon.GetProgressPerksLevels()});
    }
    return component;
}

} // namespace

SrvActor SrvActor::GetPlayerActor(Shared::Contexts& contexts, const PlayerId& playerId) {
    return {*Ensure::NotNull(contexts.server().GetEntityWithSrvPlayerIdentity(playerId), "entity"), contexts};
}

RukActorId SrvActor::GetActorId() const {
    return _entity->actor().ActorId;
}

INetworkPeer* SrvActor::TryGetPeer() const {
    return _entity->hasSrvClientPeer() ? _entity->srvClientPeer().value.get() : nullptr;
}

void SrvActor::AttachPeer(std::shared_ptr<INetworkPeer> peer) const {
    // Attaching the peer that is already there does nothing, so a repeated join on one connection
    // does not cut it off.
    if (!_entity->hasSrvClientPeer()) {
        _entity->AddSrvClientPeer({std::move(peer)});
    } else if (auto& attached = _entity->srvClientPeer().value; attached != peer) {
        // The old peer is told before the assignment, which gives up this component's share in its
        // ownership.
        attached->Disconnect("New join requested.");
        attached = std::move(peer);
    }
}

void SrvActor::TrackActivity(TimeSpan now) const {
    _entity->ReplaceSrvLastReceivedMessageTime({now});
}

// A missing or disconnected peer, or no recorded activity, counts as stale at once. Otherwise the
// limit itself is already stale: with the last message at 20, a timeout of 10 and `now` at 30,
// this returns true.
bool SrvActor::IsStale(float now, float stalePlayerTimeout) const {
    const INetworkPeer* peer = TryGetPeer();
    return !peer || !peer->Connected() || !_entity->hasSrvLastReceivedMessageTime() ||
           now - _entity->srvLastReceivedMessageTime().Value.TotalSeconds() >= stalePlayerTimeout;
}

int SrvActor::AvailableMechCount() const {
    return _entity->hasMechCount() ? _entity->mechCount().value : 0;
}

std::vector<ServerEntity*> SrvActor::GetDropTeamMembers() const {
    auto owned = _contexts->server().GetEntitiesWithOwnerId(GetActorId()).GetEntities();
    // Other entities may carry the same owner id, so those without the member component are
    // dropped from this local list.
    std::erase_if(owned, [](const ServerEntity* entity) { return !entity->hasDropTeamMember(); });
    return owned;
}

ServerEntity* SrvActor::GetDropTeamMember(std::uint32_t slotNumber) const {
    for (ServerEntity* member : GetDropTeamMembers()) {
        // The slot is read without a check, so an entity that has the member component must have a
        // slot too, as SetDropTeamMembers ensures.
        if (member->dropTeamSlot().value == slotNumber) {
            return member;
        }
    }
    return nullptr;
}

void SrvActor::SetDropTeamMembers(const Model::MatchedPlayerDropTeam& dropTeam) const {
    // The former members go first, since the new ones carry the same owner id and this lookup
    // would find them as well.
    for (ServerEntity* former : GetDropTeamMembers()) {
        former->Destroy();
    }
    for (const auto& [slot, member] : dropTeam.Members) {
        ServerEntity& entity = _contexts->server().CreateEntity();
        entity.AddOwnerId({GetActorId()});
        entity.AddDropTeamSlot({static_cast<std::uint32_t>(slot.Number())});
        ReplicationUtils::AddReplication<DropTeamMemberComponent>(entity, ReplicationKind::Private);
        entity.AddDropTeamMember(ToComponent(member));
    }
}

ServerEntity* SrvActor::GetSpawnedCharacter() const {
    // The component keeps an id and not a pointer, so the entity is looked up afresh on each call.
    return _entity->hasSpawnedCharacter() ? _contexts->server().FindEntity(_entity->spawnedCharacter().CharacterId)
                                          : nullptr;
}

} // namespace Qel::Lumo::Shared
