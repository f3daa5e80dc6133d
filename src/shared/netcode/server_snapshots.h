#pragma once

#include "ecs_world/systems.h"
#include "shared/netcode/entity_stream.h"
#include "shared/netcode/snapshot_history.h"
#include "shared/wire/bit_buffer_serializer.h"

namespace Qel::Lumo::Shared {

class ISrvNetworkService;
class ITimeService;
class SrvActor;

/// Sends every online actor what it may see of this frame: as a delta from the last frame that its client has applied,
/// or whole when there is none or that is too old. Nothing is sent twice; the next delta makes up for a lost one.
class ServerSendDeltaNetSyncSystem final : public IExecuteSystem {
public:
    ServerSendDeltaNetSyncSystem(Contexts& contexts, const ITimeService& time, ISrvNetworkService& network);
    void Execute() override;

private:
    /// 0 when the actor needs a whole state.
    std::uint32_t FindBaseFrame(const ServerEntity& actor) const;
    void SendStateToActor(const SrvActor& actor);

    Contexts& _contexts;
    const ITimeService& _time;
    ISrvNetworkService& _network;
    Group<ServerEntity>& _actors;
    AutoReplication<ServerEntity> _autoReplication;
    SnapshotHistory _history;
    BitBufferSerializer _serializer;
};

} // namespace Qel::Lumo::Shared
