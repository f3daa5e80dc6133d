#pragma once

#include "ecs_world/systems.h"
#include "shared/bots/ai_client_systems.h"
#include "shared/netcode/entity_stream.h"
#include "shared/netcode/net_sync_state.h"
#include "shared/netcode/rpc.h"
#include "shared/wire/bit_buffer_serializer.h"

namespace Qel::Lumo::Shared {

class IClientToServerConnection;
class ITimeService;

/// Everything that a client sends the room, while it is connected: in every frame its remote calls, and the
/// descriptions until the room has them; at the network rate its settings, likewise, and the state of what it controls.
class ClientToServerReplicationScope final : public IExecuteSystem {
public:
    ClientToServerReplicationScope(Contexts& contexts, IClientToServerConnection& connection, const ITimeService& time,
                                   float timeBetweenSends);
    void Execute() override;

private:
    void SendMetaData();
    void SendInitialData();
    void SendClientState();
    void SendClientEntities(ReplicationKind kind);
    /// Sends the records that are in the serializer. Only a public upload may be lost.
    void Send(ReplicationKind kind, std::uint32_t entitiesCount);

    Contexts& _contexts;
    IClientToServerConnection& _connection;
    const ITimeService& _time;
    float _timeBetweenSends;
    float _sendTimeout = 0;
    AiClientConfigureReplication _aiClientConfigureReplication;
    ClientSendRpcSystem _sendRpcSystem;
    AutoReplication<ClientEntity> _autoReplication;
    Group<ClientEntity>& _syncEntities;
    NetSyncStateFrameSequence _frameSequence;
    BitBufferSerializer _serializer;
    bool _metaDataReceived = false;
    bool _initDataReceived = false;
};

} // namespace Qel::Lumo::Shared
