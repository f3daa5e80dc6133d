#include "shared/simulation/server_uploads.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/meta_context.h"
#include "ecs_world/server_context.h"
#include "shared/entities/core_components.h"
#include "shared/entities/replication_utils.h"
#include "shared/netcode/entity_stream.h"
#include "shared/netcode/replication_components.h"
#include "shared/services/time_service.h"
#include "shared/simulation/room.h"
#include "shared/teams/ai_companion.h"
#include "shared/wire/bit_buffer_serializer.h"
#include "shared/wire/wire_layout.h"

namespace Qel::Lumo::Shared {
namespace {

/// Makes a new entity of each record: of all, or, should one clash with another, of none.
template <class E>
void CreateAll(Context<E>& context, auto records) {
    std::vector<E*> created;
    try {
        for (const auto& record : records) {
            E& entity = *created.emplace_back(&context.CreateEntity());
            for (const auto& [type, component] : record.components) {
                entity.ReplaceComponent(entity.IndexOf(*type), component.get());
            }
        }
    } catch (...) {
        std::ranges::for_each(created, &E::Destroy);
        throw;
    }
}

// About half of what a client uploads is as it was the time before. Where a replace would only overwrite a record
// with the bytes it holds, it is left out: it would change nothing but the note that the record was written, and the
// record is then the same as at the last capture of the room's state.
void TakeOver(const ClientEntity& uploaded, ServerEntity& entity) {
    const ContextBase& server = entity.Owner();
    const ServerEntity& held = entity;
    for (const ComponentType* type : entity.replication().Interpolation.Shortcuts()) {
        const int slot = type->ServerIndex();
        if (uploaded.HasComponent(type->ClientIndex())) {
            const void* record = uploaded.GetComponent(type->ClientIndex());
            if (!held.HasComponent(slot) || !server.IsPlain(slot) ||
                !type->Wire().CopyLeavesAsIs(record, held.GetComponent(slot))) {
                EntityStream::Assign(entity, slot, *type, record);
            }
        } else if (entity.HasComponent(slot)) {
            entity.RemoveComponent(slot);
        }
    }
}

} // namespace

void ReplicationReflectSystemBase::Handle(const PlayerId& playerId, const std::shared_ptr<INetworkPeer>& peer,
                                          const NetSyncState& message) {
    const auto kind = static_cast<ReplicationKind>(message.channel);
    if (!Accepts(kind)) {
        return;
    }
    // A player who comes back with a restarted game numbers its states from 0 again.
    Sender& sender = _stateComposers[playerId];
    if (sender.peer.lock() != peer) {
        sender = {peer, {}};
    }
    if (const NetSyncState* state = sender.composer.Add(message); state && state->entitiesCount > 0) {
        Apply(playerId, kind, Read(*state));
    }
}

auto ReplicationReflectSystemBase::Read(const NetSyncState& state) -> std::span<EntityRecord> {
    BitBufferSerializer& reader = _reader;
    reader.Load(state.entitiesStateBytes);
    const std::size_t count = reader.CheckCount(state.entitiesCount);
    for (EntityRecord& record : std::span(_records).subspan(std::min(count, _records.size()))) {
        Spare(record.components, 0);
    }
    if (_records.size() < count) {
        _records.resize(count);
    }
    const std::span<EntityRecord> records = std::span(_records).first(count);
    // An upload mostly brings the same entities with the same components, in the same order, as the one before: each
    // record is read into the one of its type that held the same place, and the others are spares.
    for (EntityRecord& record : records) {
        record.replicationId = reader.ReadUInt();
        auto& components = record.components;
        std::size_t next = 0;
        for (int slot; (slot = reader.ReadInt()) != EntityStream::EndOfComponents; ++next) {
            const ComponentType& type = EntityStream::TypeAt(_target, slot);
            if (next < components.size() && components[next].first == &type) [[likely]] {
                type.Reset(components[next].second.get());
                type.ReadFrom(reader, components[next].second.get());
                continue;
            }
            Spare(components, next);
            components.emplace_back(&type, ReadBody(type, slot, reader));
        }
        if (next < components.size()) [[unlikely]] {
            Spare(components, next);
        }
    }
    return records;
}

void ReplicationReflectSystemBase::Spare(std::vector<std::pair<const ComponentType*, LooseRecord>>& components,
                                         std::size_t from) {
    for (auto& [type, component] : std::span(components).subspan(from)) {
        _spareRecords[type->IndexIn(_target.kind)].push_back(std::move(component));
    }
    components.resize(from);
}

// A record left moved from by the entity that took its values is made new again, as if just created.
LooseRecord ReplicationReflectSystemBase::ReadBody(const ComponentType& type, int slot, IDataReader& reader) {
    if (_spareRecords.size() <= static_cast<std::size_t>(slot)) {
        _spareRecords.resize(_target.componentTypes.size());
    }
    std::vector<LooseRecord>& spare = _spareRecords[slot];
    if (spare.empty()) {
        return EntityStream::ReadBody(type, reader);
    }
    LooseRecord record = std::move(spare.back());
    spare.pop_back();
    type.Reset(record.get());
    type.ReadFrom(reader, record.get());
    return record;
}

ReflectMetaDataOnServerSystem::ReflectMetaDataOnServerSystem(Contexts& contexts)
    : ReplicationReflectSystemBase(contexts, MetaComponentsLookup::Info()) {}

bool ReflectMetaDataOnServerSystem::Accepts(ReplicationKind kind) const {
    return kind == ReplicationKind::Meta && !_contexts.server().game().metaDataReceived;
}

void ReflectMetaDataOnServerSystem::Apply(const PlayerId&, ReplicationKind, std::span<EntityRecord> records) {
    CreateAll(_contexts.meta(), records);
    _contexts.server().game().metaDataReceived = true;
    Disable();
}

ReplicateClientStateOnServerSystem::ReplicateClientStateOnServerSystem(Contexts& contexts)
    : ReplicationReflectSystemBase(contexts, ClientComponentsLookup::Info()) {}

bool ReplicateClientStateOnServerSystem::Accepts(ReplicationKind kind) const {
    return kind == ReplicationKind::Init ? !_contexts.server().game().initialDataReceived
                                         : kind == ReplicationKind::Public || kind == ReplicationKind::Private;
}

void ReplicateClientStateOnServerSystem::Apply(const PlayerId& sender, ReplicationKind kind,
                                               std::span<EntityRecord> records) {
    if (kind == ReplicationKind::Init) {
        CreateAll(_contexts.client(), records);
        _contexts.server().game().initialDataReceived = true;
        return;
    }
    // Found once for the whole upload, rather than for each entity.
    const ServerEntity* sending = _contexts.server().GetEntityWithSrvPlayerIdentity(sender);
    for (EntityRecord& record : records) {
        ServerEntity* target = _contexts.server().GetEntityWithReplicationId(record.replicationId);
        if (target && target->hasReplication() && sending != nullptr &&
            AiCompanion::ControlledBy(*target, sending->actor().ActorId)) {
            TakeOver(SyncUploadedEntity(record, kind), *target);
        }
    }
}

// A record lists all components of its kind, so one that the last record had and this one lacks is gone.
ClientEntity& ReplicateClientStateOnServerSystem::SyncUploadedEntity(EntityRecord& record, ReplicationKind kind) const {
    ClientEntity* entity = _contexts.client().GetEntityWithReplicationId(record.replicationId);
    if (!entity) {
        entity = &_contexts.client().CreateEntity();
        entity->AddReplicationId({record.replicationId});
    }
    ReplicationComponent& sets = ReplicationUtils::AddReplication(*entity);
    ReplicationSet& known = kind == ReplicationKind::Private ? sets.Private : sets.Public;
    for (const auto& [type, component] : record.components) {
        entity->ReplaceComponent(type->ClientIndex(), component.get());
        if (!known.Contains(*type)) { // as it mostly is, since the upload before
            known.Add(*type);
        }
    }
    for (std::size_t i = known.Shortcuts().size(); i-- > 0;) {
        const ComponentType& type = *known.Shortcuts()[i];
        if (std::ranges::none_of(record.components, [&](const auto& component) { return component.first == &type; })) {
            known.Remove(type);
            entity->SetFlag(type.ClientIndex(), false);
        }
    }
    return *entity;
}

void BreakPipelineIfInitialDataNotReceivedSystem::Execute() {
    if (const GameComponent& game = _contexts.server().game(); game.initialDataReceived && game.metaDataReceived) {
        return;
    }
    if ((_waitingTimeSeconds += _time.TimeSinceLastFrameSeconds()) >= MaxWaitingTimeSeconds) {
        _room.GameFinished();
    } else {
        SetBreak(true);
    }
}

} // namespace Qel::Lumo::Shared
