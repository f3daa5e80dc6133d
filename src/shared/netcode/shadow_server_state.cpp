#include "shared/netcode/shadow_server_state.h"

#include <cstring>

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/entities/destroy_companion.h"
#include "shared/entities/log_utils.h"
#include "shared/foundation/log.h"
#include "shared/netcode/entity_stream.h"
#include "shared/netcode/replication_components.h"
#include "shared/wire/bit_buffer_serializer.h"
#include "shared/wire/wire_layout.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.DeltaCompression.ShadowServerState");

constexpr auto KeyOf = [](const auto& entry) { return entry.first; };

/// The value under a key of a table, which is added empty if the key is new.
template <class Key, class Value>
Value& ValueAt(std::vector<std::pair<Key, Value>>& table, std::type_identity_t<Key> key) {
    const auto place = std::ranges::lower_bound(table, key, {}, KeyOf);
    return (place != table.end() && place->first == key ? place : table.emplace(place, key, Value()))->second;
}

/// The same, looked for first at `hint`, which is left just after it.
template <class Key, class Value>
Value& ValueAt(std::vector<std::pair<Key, Value>>& table, std::type_identity_t<Key> key, std::size_t& hint) {
    if (hint >= table.size() || table[hint].first != key) {
        const auto place = std::ranges::lower_bound(table, key, {}, KeyOf);
        hint = static_cast<std::size_t>(place - table.begin());
        if (place == table.end() || place->first != key) {
            table.emplace(place, key, Value());
        }
    }
    return table[hint++].second;
}

void Erase(auto& table, auto key) {
    const auto found = std::ranges::equal_range(table, key, {}, KeyOf);
    table.erase(found.begin(), found.end());
}

/// The room may end a record and begin another under the same key between two states, while a mirror lasts to the end
/// of the frame.
void ReleaseReusableKeys(ServerEntity& mirror) {
    for (const int slot : {ServerComponentsLookup::Agro, ServerComponentsLookup::HealthInfoAggregate}) {
        if (mirror.Components().Has(slot)) {
            mirror.RemoveComponent(slot);
        }
    }
}

/// By server slot, the layout of each type that travels, or null for an immutable one.
const std::vector<const WireLayout*>& ComparedLayouts() {
    static const std::vector<const WireLayout*> layouts = [] {
        std::vector<const WireLayout*> bySlot;
        for (const ComponentType* type : ServerComponentsLookup::Info().componentTypes) {
            bySlot.push_back(type->IsReplicated() && !type->IsImmutable() ? &type->Wire() : nullptr);
        }
        return bySlot;
    }();
    return layouts;
}

/// `applied` are the records that the mirror got last, if it is still the same, else empty.
void CopyComponents(const ShadowServerContext::Components& components, ServerEntity& mirror,
                    std::span<const std::pair<int, SharedRecord>> applied) {
    const auto types = ServerComponentsLookup::Info().componentTypes;
    const std::vector<const WireLayout*>& layouts = ComparedLayouts();
    const ComponentMask held = mirror.Components();
    ComponentMask surplus = held;
    for (const auto& [slot, record] : components) {
        if (slot >= 0) { // as every slot that was read is; it spares the sign in finding the slot's word
            surplus.Remove(slot);
        }
    }
    for (int slot = surplus.NextFrom(0); slot != ComponentMask::Capacity; slot = surplus.NextFrom(slot + 1)) {
        if (types[slot]->IsReplicated()) {
            mirror.RemoveComponent(slot);
        }
    }
    auto before = applied.begin();
    for (const auto& [slot, record] : components) {
        for (; before != applied.end() && before->first < slot; ++before) {
        }
        if (before != applied.end() && before->first == slot && before->second.IsSameAs(record)) {
            continue;
        }
        // A hit report cannot be compared; no honest server sends one.
        if (slot != ServerComponentsLookup::HitsAccumulator &&
            (!held.Has(slot) ||
             (layouts[slot] != nullptr && !layouts[slot]->AreEqual(mirror.GetComponent(slot), record.get())))) {
            EntityStream::Assign(mirror, slot, *types[slot], record.get());
        }
    }
}

} // namespace

SharedRecord SharedRecord::Read(const ComponentType& type, IDataReader& reader) {
    SharedRecord shared = Allocate(type, 0);
    type.ReadFrom(reader, const_cast<void*>(shared.get()));
    return shared;
}

SharedRecord SharedRecord::Read(const ComponentType& type, BitBufferSerializer& reader, SharedRecord spare,
                                std::uint16_t& room) {
    SharedRecord shared;
    // A spare with less room than the type's records now take is let go.
    if (spare._block != nullptr && spare._block->type == &type && spare._block->room >= room && spare.IsSoleHolder()) {
        shared = std::move(spare);
        type.Reset(const_cast<void*>(shared.get()));
    } else {
        shared = Allocate(type, room);
    }
    Block& block = *shared._block;
    block.hasBits = false;
    const std::size_t from = reader.Bits().ReadPosition();
    type.ReadFrom(reader, const_cast<void*>(shared.get()));
    const std::size_t count = reader.Bits().ReadPosition() - from;
    // With a word to spare, for loading the last of them whole.
    const std::size_t needed = (count + 7) / 8 + sizeof(std::uint64_t);
    if (needed <= block.room) {
        reader.Bits().CopyReadSince(from, shared.BitsOf());
        block.hasBits = true;
        block.bitCount = static_cast<std::uint32_t>(count);
    } else if (constexpr std::size_t MaxRoom = 256; needed <= MaxRoom) {
        room = std::max(room, static_cast<std::uint16_t>((needed + 7) / 8 * 8));
    }
    return shared;
}

bool SharedRecord::IsNextIn(const ComponentType& type, BitBufferSerializer& reader) const {
    return _block != nullptr && _block->type == &type && _block->hasBits &&
           reader.SkipIfNext(BitsOf(), _block->bitCount);
}

SharedRecord SharedRecord::Allocate(const ComponentType& type, std::size_t room) {
    const RecordOperations& operations = type.Operations();
    const std::size_t alignment = std::max(operations.alignment, alignof(Block));
    const std::size_t offset = (sizeof(Block) + alignment - 1) / alignment * alignment;
    void* storage = ::operator new(offset + operations.size + room, std::align_val_t(alignment));
    SharedRecord shared;
    shared._block = ::new (storage)
        Block{.offset = static_cast<std::uint32_t>(offset), .type = &type, .room = static_cast<std::uint16_t>(room)};
    try {
        operations.construct(static_cast<std::byte*>(storage) + offset);
    } catch (...) {
        ::operator delete(storage, std::align_val_t(alignment));
        shared._block = nullptr;
        throw;
    }
    return shared;
}

void SharedRecord::Free(Block* block) {
    const RecordOperations& operations = block->type->Operations();
    operations.destroy(reinterpret_cast<std::byte*>(block) + block->offset);
    block->~Block();
    ::operator delete(block, std::align_val_t(std::max(operations.alignment, alignof(Block))));
}

namespace {

void DestroyMissing(const ShadowServerContext& frame, Contexts& contexts) {
    ServerContext& server = contexts.server();
    // The mirrors mostly come in the order of their ids, as the frame's entities do: each is looked for first just
    // after the one found last.
    auto next = frame.entities.begin();
    const auto isInFrame = [&](std::uint32_t id) {
        if (next == frame.entities.end() || next->first != id) {
            next = std::ranges::lower_bound(frame.entities, id, {}, KeyOf);
            if (next == frame.entities.end() || next->first != id) {
                return false;
            }
        }
        ++next;
        return true;
    };
    for (ServerEntity& mirror : server.GetEntities()) {
        if (!mirror.hasReplicationId()) {
            Log.Error("Unexpected server entity without replication ID: {0}\n{1}", mirror,
                      LogUtils::DumpSignificantEntity(mirror, server));
        } else if (!isInFrame(mirror.replicationId().Value)) {
            DestroyCompanion::DestroyImmediately(mirror);
            ReleaseReusableKeys(mirror);
            if (ClientEntity* twin = contexts.client().GetEntityWithReplicationId(mirror.replicationId().Value)) {
                DestroyCompanion::DestroyImmediately(*twin);
            }
        }
    }
}

ServerEntity& MirrorOf(std::uint32_t id, ServerContext& server) {
    ServerEntity* mirror = server.GetEntityWithReplicationId(id);
    if (!mirror) {
        mirror = &server.CreateEntity();
        mirror->AddReplicationId({id});
    }
    return *mirror;
}

} // namespace

void ServerMirror::Apply(const std::shared_ptr<const ShadowServerContext>& frame, Contexts& contexts) {
    DestroyMissing(*frame, contexts);
    _applying.clear();
    auto before = _applied.begin();
    for (const auto& [id, components] : frame->entities) {
        // Both are sorted by id, and from one frame to the next few entities come or go.
        for (; before != _applied.end() && before->id < id; ++before) {
        }
        // A mirror that still holds the id is the one that the server context would find by it; any other is new.
        if (before != _applied.end() && before->id == id && before->mirror->IsEnabled() &&
            before->mirror->CreationIndex() == before->mirrorCreationIndex && before->mirror->hasReplicationId() &&
            before->mirror->replicationId().Value == id) {
            if (before->components != components.get()) {
                CopyComponents(*components, *before->mirror, *before->components);
            }
            _applying.push_back({id, components.get(), before->mirror, before->mirrorCreationIndex});
            continue;
        }
        ServerEntity& mirror = MirrorOf(id, contexts.server());
        CopyComponents(*components, mirror, {});
        _applying.push_back({id, components.get(), &mirror, mirror.CreationIndex()});
    }
    std::swap(_applied, _applying);
    _frame = frame;
}

MessagePtr ShadowServerState::Pass(MessagePtr message) {
    const auto* part = message->As<NetSyncState>();
    if (part == nullptr) {
        return message;
    }
    Maybe<ServerStateDelta> state = Receive(*part);
    return state ? MakeMessage(std::move(*state)) : nullptr;
}

Maybe<ServerStateDelta> ShadowServerState::Receive(const NetSyncState& part) {
    const NetSyncState* state = _composer.Add(part);
    return state ? UpdateWith(*state) : std::nullopt;
}

Maybe<ServerStateDelta> ShadowServerState::UpdateWith(const NetSyncState& message) {
    const auto base = std::ranges::find(_states, message.deltaFrame, &ServerStateDelta::version);
    if (message.deltaFrame != 0 && base == _states.end()) {
        Log.Error("Base state not found (base_frame={0})", message.deltaFrame);
        return {};
    }
    if (message.entitiesCount == 0) {
        Log.Warn("Unexpected entities count was received: {0}", message.entitiesCount);
        return {};
    }

    const std::shared_ptr<ShadowServerContext> context = _spares.TakeContext();
    if (message.deltaFrame != 0) {
        context->entities = base->context->entities;
    }
    try {
        ReadEntities(message, *context);
    } catch (const Exception&) {
        Log.Error(std::current_exception(), "Error on ReadDelta. Sequence of read components:{0}", DescribeSequence());
        return {};
    }
    _last.reader = 1 - _last.reader;
    std::swap(_parts, _last.parts);
    _last.baseFrame = message.deltaFrame;
    _last.frame = message.currentFrame;
    if (_states.size() == HistorySize) {
        _spares.Take(std::move(_states.back().context));
        _states.pop_back();
    }
    return _states.emplace_front(ServerStateDelta{context, message.currentFrame});
}

// Every frame that leaves the history was made here, and a part that no other frame or thread holds can be written
// again: no one can take a new hold of it.
void ShadowServerState::Spares::Take(std::shared_ptr<const ShadowServerContext> frame) {
    if (frame == nullptr || frame.use_count() != 1 || context != nullptr) {
        return;
    }
    std::atomic_thread_fence(std::memory_order_acquire);
    context = std::const_pointer_cast<ShadowServerContext>(std::move(frame));
    for (auto& [id, held] : context->entities) {
        if (held.use_count() != 1 || lists.size() == MaxOfAKind) {
            continue;
        }
        std::atomic_thread_fence(std::memory_order_acquire);
        auto list = std::const_pointer_cast<ShadowServerContext::Components>(std::move(held));
        for (auto& [slot, record] : *list) {
            if (record.IsSoleHolder()) {
                Keep(slot, std::move(record));
            }
        }
        Keep(std::move(list));
    }
    context->entities.clear();
}

/// `record` is held by nobody else.
void ShadowServerState::Spares::Keep(int slot, SharedRecord record) {
    if (records.size() <= static_cast<std::size_t>(slot)) {
        records.resize(static_cast<std::size_t>(slot) + 1);
    }
    if (records[slot].size() < MaxOfAKind) {
        records[slot].push_back(std::move(record));
    }
}

/// `list` is held by nobody else.
void ShadowServerState::Spares::Keep(std::shared_ptr<ShadowServerContext::Components> list) {
    list->clear();
    if (lists.size() < MaxOfAKind) {
        lists.push_back(std::move(list));
    }
}

std::shared_ptr<ShadowServerContext> ShadowServerState::Spares::TakeContext() {
    return context != nullptr ? std::move(context) : std::make_shared<ShadowServerContext>();
}

std::shared_ptr<ShadowServerContext::Components> ShadowServerState::Spares::TakeList() {
    if (lists.empty()) {
        return std::make_shared<ShadowServerContext::Components>();
    }
    auto list = std::move(lists.back());
    lists.pop_back();
    return list;
}

SharedRecord ShadowServerState::Spares::TakeRecord(int slot) {
    if (static_cast<std::size_t>(slot) >= records.size() || records[slot].empty()) {
        return {};
    }
    SharedRecord record = std::move(records[slot].back());
    records[slot].pop_back();
    return record;
}

// Until the client's acknowledgement reaches the room, its deltas keep the one base and repeat what changed since, so
// an entity that did not change in the last frame comes in the same bits as in the delta before.
void ShadowServerState::ReadEntities(const NetSyncState& message, ShadowServerContext& context) {
    const bool isDelta = message.deltaFrame != 0;
    const ShadowServerContext* latest = _states.empty() ? nullptr : _states.front().context.get();
    const bool mayRepeat =
        isDelta && latest != nullptr && message.deltaFrame == _last.baseFrame && _states.front().version == _last.frame;
    BitBufferSerializer& reader = _readers[1 - _last.reader];
    reader.Load(message.entitiesStateBytes);
    _parts.clear();
    _componentsDebugSequence.clear();
    // The room writes the entities in the order of their ids, as the frames keep them: each is looked for first just
    // after the one before.
    std::size_t next = 0;
    std::size_t nextLatest = 0;
    std::size_t nextPart = 0;
    for (std::uint32_t i = 0; i < message.entitiesCount; ++i) {
        const std::uint32_t id = reader.ReadUInt();
        if (isDelta && !reader.ReadBool()) {
            Erase(context.entities, id);
            continue;
        }
        const std::size_t from = reader.Bits().ReadPosition();
        auto& entity = ValueAt(context.entities, id, next);
        const std::shared_ptr<const ShadowServerContext::Components>* before = nullptr;
        if (latest != nullptr) {
            const auto& entities = latest->entities;
            if (nextLatest >= entities.size() || entities[nextLatest].first != id) {
                nextLatest =
                    static_cast<std::size_t>(std::ranges::lower_bound(entities, id, {}, KeyOf) - entities.begin());
            }
            if (nextLatest < entities.size() && entities[nextLatest].first == id) {
                before = &entities[nextLatest++].second;
            }
        }
        if (const Part* last = mayRepeat && before != nullptr ? FindLastPart(id, nextPart) : nullptr;
            last != nullptr && reader.SkipIfNextOf(_readers[_last.reader], last->from, last->count)) {
            entity = *before;
        } else {
            ReadComponents(reader, isDelta, before != nullptr ? before->get() : nullptr);
            entity = Merge(entity.get(), before);
        }
        _parts.push_back({id, from, reader.Bits().ReadPosition() - from});
    }
}

auto ShadowServerState::FindLastPart(std::uint32_t id, std::size_t& hint) const -> const Part* {
    const std::vector<Part>& parts = _last.parts;
    for (; hint < parts.size() && parts[hint].id < id; ++hint) {
    }
    return hint < parts.size() && parts[hint].id == id ? &parts[hint++] : nullptr;
}

// A delta repeats what changed since its base until the room learns that it arrived, so most of what a state brings
// the frame before has already, to the byte. Taking the records and lists of that frame lets a mirror pass them by.
std::shared_ptr<const ShadowServerContext::Components>
ShadowServerState::Merge(const ShadowServerContext::Components* base,
                         const std::shared_ptr<const ShadowServerContext::Components>* latest) {
    static const ShadowServerContext::Components none;
    const ShadowServerContext::Components& from = base != nullptr ? *base : none;
    // The room writes them in the order of its sets. Changes of different slots may be made in any order, so they
    // are sorted, keeping those of one slot as they came.
    for (auto next = _changes.begin(); next != _changes.end(); ++next) {
        for (auto place = next; place != _changes.begin() && std::prev(place)->first > place->first; --place) {
            std::iter_swap(place, std::prev(place));
        }
    }
    if (std::ranges::adjacent_find(_changes, {}, KeyOf) != _changes.end()) {
        // Taken one after another.
        std::shared_ptr<ShadowServerContext::Components> list = _spares.TakeList();
        *list = from;
        for (auto& [slot, record] : _changes) {
            if (record) {
                ValueAt(*list, slot) = std::move(record);
            } else {
                Erase(*list, slot);
            }
        }
        _changes.clear();
        return list;
    }
    // The base with the changes, in order of slot: each slot once, a change in place of the base's record, and an
    // empty change for one that is gone.
    const auto walk = [&](auto&& visit) {
        auto kept = from.begin();
        for (auto& [slot, record] : _changes) {
            for (; kept != from.end() && kept->first < slot; ++kept) {
                visit(kept->first, kept->second, false);
            }
            if (kept != from.end() && kept->first == slot) {
                ++kept;
            }
            if (record) {
                visit(slot, record, true);
            }
        }
        for (; kept != from.end(); ++kept) {
            visit(kept->first, kept->second, false);
        }
    };
    // Only where the records read may all be those of the latest frame is it told whether the entity is the same.
    bool isSame = latest != nullptr && !_differsFromLatest;
    if (isSame && latest->get() == base) {
        // A delta on the latest frame: only the changes can make this one differ from it, so only they are looked at,
        // each against the record of its slot there.
        auto match = from.begin();
        for (auto& [slot, record] : _changes) {
            for (; match != from.end() && match->first < slot; ++match) {
            }
            if (match == from.end() || match->first != slot) {
                isSame = isSame && !record; // a record that the latest frame lacks, unless it is one that goes
                continue;
            }
            if (record && !record.IsSameAs(match->second) && record.HasSameBytesAs(match->second)) {
                _spares.Keep(slot, std::exchange(record, match->second));
            }
            isSame = isSame && record.IsSameAs(match->second);
            ++match;
        }
    } else if (isSame) {
        // The same entity has each record at the same place as the latest frame. Once it differs, the records read
        // that the latest frame has to the byte are still taken from it.
        const ShadowServerContext::Components& other = **latest;
        std::size_t place = 0;
        walk([&](int slot, const SharedRecord& record, bool isRead) {
            const std::pair<int, SharedRecord>* match = nullptr;
            if (isSame && place < other.size() && other[place].first == slot) {
                match = &other[place++];
            } else {
                isSame = false;
                if (!isRead) {
                    return;
                }
                const auto found = std::ranges::lower_bound(other, slot, {}, KeyOf);
                if (found == other.end() || found->first != slot) {
                    return;
                }
                match = &*found;
            }
            if (isRead && !record.IsSameAs(match->second) && record.HasSameBytesAs(match->second)) {
                // Only a change is written; it has no other holder.
                auto& change = const_cast<SharedRecord&>(record);
                _spares.Keep(slot, std::exchange(change, match->second));
            }
            isSame = isSame && record.IsSameAs(match->second);
        });
        isSame = isSame && place == other.size();
    }
    if (isSame) {
        _changes.clear();
        return *latest;
    }
    std::shared_ptr<ShadowServerContext::Components> list = _spares.TakeList();
    list->reserve(from.size() + _changes.size());
    walk([&](int slot, const SharedRecord& record, bool) { list->emplace_back(slot, record); });
    _changes.clear();
    return list;
}

void ShadowServerState::ReadComponents(BitBufferSerializer& reader, bool isDelta,
                                       const ShadowServerContext::Components* latest) {
    const ContextInfo& server = ServerComponentsLookup::Info();
    if (_bitRooms.empty()) {
        constexpr std::uint16_t FirstRoom = 24;
        _bitRooms.assign(server.componentTypes.size(), FirstRoom);
    }
    _changes.clear();
    _differsFromLatest = false;
    // The room writes an entity's records in the order of its sets, which mostly follows that of the slots, and the
    // latest frame's list is short: each is looked for along it from the one before, and from its start only where
    // the slots went back.
    const auto none = ShadowServerContext::Components::const_iterator();
    auto from = latest != nullptr ? latest->begin() : none;
    for (int slot; (slot = _componentsDebugSequence.emplace_back(reader.ReadInt())) != EntityStream::EndOfComponents;) {
        const ComponentType& type = EntityStream::TypeAt(server, slot);
        auto known = none;
        bool isKnown = false;
        if (latest != nullptr) {
            if (from != latest->begin() && std::prev(from)->first >= slot) {
                from = latest->begin();
            }
            for (known = from; known != latest->end() && known->first < slot; ++known) {
            }
            isKnown = known != latest->end() && known->first == slot;
            from = isKnown ? std::next(known) : known;
        }
        if (isDelta && !reader.ReadBool()) {
            _differsFromLatest = _differsFromLatest || isKnown;
            _changes.emplace_back(slot, SharedRecord());
            continue;
        }
        // A delta repeats what changed since its base, so most records come as the latest frame has them already.
        if (isKnown && known->second.IsNextIn(type, reader)) {
            _changes.emplace_back(slot, known->second);
            continue;
        }
        // Other bits than those of the latest frame's record give another record, but for encodings that our room
        // does not write, which at worst cost a mirror a comparison.
        _differsFromLatest = _differsFromLatest || !isKnown || known->second.KeepsBits();
        _changes.emplace_back(slot, SharedRecord::Read(type, reader, _spares.TakeRecord(slot), _bitRooms[slot]));
    }
}

std::string ShadowServerState::DescribeSequence() const {
    const auto types = ServerComponentsLookup::Info().componentTypes;
    std::string text;
    for (const int slot : _componentsDebugSequence) {
        const bool isKnown = slot >= 0 && slot < std::ssize(types);
        text += Format("\n  - {0} [{1}]",
                       isKnown ? std::string(types[slot]->RecordName()) : Format("UNKNOWN_COMPONENT({0})", slot), slot);
    }
    return text;
}

} // namespace Qel::Lumo::Shared
