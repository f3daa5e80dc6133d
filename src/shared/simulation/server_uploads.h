#pragma once

#include "ecs_world/component_type.h"
#include "shared/netcode/message_handlers.h"
#include "shared/netcode/state_parts.h"
#include "shared/simulation/server_execution_pipeline.h"
#include "shared/wire/bit_buffer_serializer.h"
#include "shared/wire/replication_kind.h"

namespace Qel::Lumo::Shared {

class ITimeService;
class Room;

/// Reads the states that clients upload into one context of the room. A state is read to its end before any of it is
/// applied, so a malformed one changes nothing.
class ReplicationReflectSystemBase : public ServerNetworkMessageHandlerBase<NetSyncState> {
protected:
    struct EntityRecord {
        std::uint32_t replicationId = 0;
        std::vector<std::pair<const ComponentType*, LooseRecord>> components;
    };

    ReplicationReflectSystemBase(Contexts& contexts, const ContextInfo& target)
        : ServerNetworkMessageHandlerBase(contexts), _contexts(contexts), _target(target) {}

    virtual bool Accepts(ReplicationKind kind) const = 0;
    virtual void Apply(const PlayerId& sender, ReplicationKind kind, std::span<EntityRecord> records) = 0;

    Contexts& _contexts;

private:
    struct Sender {
        std::weak_ptr<INetworkPeer> peer;
        NetSyncStateComposer composer;
    };

    void Handle(const PlayerId& playerId, const std::shared_ptr<INetworkPeer>& peer, const NetSyncState& message) final;
    std::span<EntityRecord> Read(const NetSyncState& state);
    LooseRecord ReadBody(const ComponentType& type, int slot, IDataReader& reader);
    /// Gives the records from `from` on up as spares.
    void Spare(std::vector<std::pair<const ComponentType*, LooseRecord>>& components, std::size_t from);

    const ContextInfo& _target;
    std::unordered_map<PlayerId, Sender> _stateComposers;
    /// Reads each state, keeping its room for the next.
    BitBufferSerializer _reader;
    /// The records of the last state read, kept so that the next one reuses them and their lists.
    std::vector<EntityRecord> _records;
    /// By slot in the target: records that were moved into an entity and wait to be read into again.
    std::vector<std::vector<LooseRecord>> _spareRecords;
};

/// Takes the room's descriptions from the first client that sends them.
class ReflectMetaDataOnServerSystem final : public ReplicationReflectSystemBase {
public:
    explicit ReflectMetaDataOnServerSystem(Contexts& contexts);

private:
    bool Accepts(ReplicationKind kind) const override;
    void Apply(const PlayerId& sender, ReplicationKind kind, std::span<EntityRecord> records) override;
};

/// Keeps what the clients upload in the room's client context: the settings of the first, and from each the state of
/// the entities that it controls. The server's entities take over the components that others are to see.
class ReplicateClientStateOnServerSystem final : public ReplicationReflectSystemBase {
public:
    explicit ReplicateClientStateOnServerSystem(Contexts& contexts);

private:
    bool Accepts(ReplicationKind kind) const override;
    void Apply(const PlayerId& sender, ReplicationKind kind, std::span<EntityRecord> records) override;
    ClientEntity& SyncUploadedEntity(EntityRecord& record, ReplicationKind kind) const;
};

/// Holds the rest of the frame back until the room has its descriptions and settings, and gives the room up if they do
/// not come.
class BreakPipelineIfInitialDataNotReceivedSystem final : public IBreakSystem {
public:
    static constexpr float MaxWaitingTimeSeconds = 120;

    BreakPipelineIfInitialDataNotReceivedSystem(Contexts& contexts, Room& room, const ITimeService& time)
        : _contexts(contexts), _room(room), _time(time) {}
    void Execute() override;

private:
    Contexts& _contexts;
    Room& _room;
    const ITimeService& _time;
    float _waitingTimeSeconds = 0;
};

} // namespace Qel::Lumo::Shared
