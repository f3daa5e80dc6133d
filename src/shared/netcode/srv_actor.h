#pragma once

#include <memory>
#include <vector>

#include "base/date_time.h"
#include "ecs_world/fwd.h"
#include "shared/foundation/identities.h"
#include "shared/foundation/ids.h"

namespace Qel::Lumo::Meta::Model {
struct MatchedPlayerDropTeam;
}

namespace Qel::Lumo::Shared {

class INetworkPeer;

/// A player or a bot as the room's systems pass it around. It is good for as long as the room runs.
class SrvActor {
public:
    SrvActor(ServerEntity& entity, Shared::Contexts& contexts) : _entity(&entity), _contexts(&contexts) {}
    /// Throws for a player who has not joined.
    static SrvActor GetPlayerActor(Shared::Contexts& contexts, const PlayerId& playerId);

    ServerEntity& Entity() const { return *_entity; }
    Shared::Contexts& Contexts() const { return *_contexts; }
    RukActorId GetActorId() const;

    /// Null for a bot.
    INetworkPeer* TryGetPeer() const;
    /// Disconnects the peer that it replaces.
    void AttachPeer(std::shared_ptr<INetworkPeer> peer) const;
    void TrackActivity(TimeSpan now) const;
    /// Whether the player counts as gone. Both arguments are seconds; `now` is the room's time since its start.
    bool IsStale(float now, float stalePlayerTimeout) const;

    /// How many robots it may still drop.
    int AvailableMechCount() const;
    bool HasDropTeamMembers() const { return !GetDropTeamMembers().empty(); }
    std::vector<ServerEntity*> GetDropTeamMembers() const;
    /// Null when it has no such slot.
    ServerEntity* GetDropTeamMember(std::uint32_t slotNumber) const;
    /// Replaces the members that it had.
    void SetDropTeamMembers(const Model::MatchedPlayerDropTeam& dropTeam) const;

    /// The robot on the field; null when there is none or it is gone.
    ServerEntity* GetSpawnedCharacter() const;

private:
    ServerEntity* _entity;
    Shared::Contexts* _contexts;
};

} // namespace Qel::Lumo::Shared
