/*
 * Follows what the replicated server entities send, frame by frame, and writes it for one actor as
 * a whole state or as a delta from an earlier frame. Capture compares live records with kept
 * copies and stamps entities and components with the frame of their last change; the delta writer
 * compares those stamps with the base frame. Encodings are cached on the components and each
 * actor's last delta is kept, so that unchanged bits are appended instead of made again. The
 * writers read the live records, not the copies, so they belong after a Capture and before the
 * entities change or go.
 */
#include "shared/netcode/snapshot_history.h"

#include <bit>
#include <cstring>

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/entities/core_components.h"
#include "shared/foundation/log.h"
#include "shared/netcode/entity_stream.h"
#include "shared/netcode/replication_components.h"
#include "shared/netcode/state_parts.h"
#include "shared/wire/data_stream.h"
#include "shared/wire/wire_layout.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Network.SnapshotHistory");

/// A quarter of what a state may hold, so that one record never crowds out the rest of the world.
constexpr std::uint32_t MaxRecordBits = StateParts::MaxPayload / 4 * 8;

// An explicit owner wins over the entity's own actor id; an entity with neither gets a default id.
RukActorId OwnerOf(const ServerEntity& entity) {
    if (entity.hasOwnerId()) {
        return entity.ownerId().Value;
    }
    return entity.hasActor() ? entity.actor().ActorId : RukActorId();
}

bool Overlap(const ComponentMask& mask, const ComponentMask& other) {
    std::uint64_t any = 0;
    for (int i = 0; i < ComponentMask::WordCount; ++i) {
        any |= mask.Word(i) & other.Word(i);
    }
    return any != 0;
}

} // namespace

SnapshotHistory::SnapshotHistory(Contexts& contexts)
    : _contexts(contexts), _syncEntities(contexts.server().GetGroup(ServerMatcher::Replication)) {}

void SnapshotHistory::Capture() {
    // The frame advances before anything is tracked, so changes found now are stamped later than
    // any delta already written and reach every base before this frame.
    ++_frame;
    _next = 0;
    _compared = 0;
    _seen = 0;
    for (ServerEntity& entity : _syncEntities) {
        const ReplicationComponent& sets = std::as_const(entity).replication();
        if (!sets.Public.IsEmpty() || !sets.Private.IsEmpty()) {
            Track(entity);
        }
    }
    ForgetMissing();
}

// The group mostly lists the entities in the same order each frame, so the one after the last found is tried first.
inline auto SnapshotHistory::TrackedAt(std::uint32_t id) -> Tracked& {
    if (_next < _entities.size() && _entities[_next].first == id) [[likely]] {
        return _entities[_next++].second;
    }
    return FindTracked(id);
}

// Steps over entries of gone entities, then falls back on a binary search. With 5 (gone) and 7 at
// the cursor, a search for 7 skips 5 and stays linear. The entries remain sorted by id, which
// WriteDelta relies on. An insertion can move the others, so a returned reference holds only until
// the next call.
auto SnapshotHistory::FindTracked(std::uint32_t id) -> Tracked& {
    while (_next < _entities.size() && _entities[_next].first < id && _entities[_next].second.entity == nullptr) {
        ++_next;
    }
    if (_next < _entities.size() && _entities[_next].first == id) {
        return _entities[_next++].second;
    }
    auto place = _entities.end();
    if (_entities.empty() || _entities.back().first < id) {
        place = _entities.emplace(place, id, Tracked());
    } else {
        place = std::ranges::lower_bound(_entities, id, {}, [](const auto& entry) { return entry.first; });
        if (place->first != id) {
            place = _entities.emplace(place, id, Tracked());
        }
    }
    _next = static_cast<std::size_t>(place - _entities.begin()) + 1;
    return place->second;
}

// Only the records that the entity noted as written since the last capture can differ from their copies, unless the
// list of components or the entity itself is new. An entity that noted nothing that it sends, nor its owner or lists,
// has not changed at all, as two in three have not in a frame (and some write only what they keep to themselves, such
// as the windows of the agro entries), so that much is told in line.
[[gnu::always_inline]] inline void SnapshotHistory::Track(ServerEntity& entity) {
    if (!entity.hasReplicationId()) [[unlikely]] {
        // An id is given on first sight. Ids from this counter rise, so a new entity usually lands
        // at the end of the list, where adding it moves nothing.
        entity.AddReplicationId({_contexts.server().replicationManager().LastSyncId++});
    }
    const ComponentMask written = entity.TakeWritten();
    const ServerEntity& live = entity;
    Tracked& tracked = TrackedAt(live.replicationId().Value);
    tracked.seenAt = _frame;
    ++_seen;
    // Its owner and its lists are components too.
    if (tracked.entity != &live || Overlap(written, tracked.watched)) {
        TrackChanges(live, tracked, written);
    }
}

void SnapshotHistory::TrackChanges(const ServerEntity& live, Tracked& tracked, const ComponentMask& written) {
    // Stamped even if no record turns out to differ, because the cached encodings may be renewed
    // from here on; WriteDelta repeats old bits only for entities not touched since.
    tracked.touchedAt = _frame;
    // Null means that the id is new, or that ForgetMissing let its entity go and it has come back;
    // both start afresh with a new list.
    const ServerEntity* const previous = std::exchange(tracked.entity, &live);
    const bool isNew = previous == nullptr;
    _liveCount += isNew ? 1 : 0;

    const RukActorId owner = OwnerOf(live);
    const bool hasNewOwner = std::exchange(tracked.owner, owner) != owner && !isNew;
    if (hasNewOwner) {
        tracked.ownerChangedAt = tracked.changedAt = _frame;
    }
    const ReplicationComponent& sets = live.replication();
    const bool isRelisted = isNew || tracked.listedCount != sets.Public.Count() + sets.Private.Count();
    if (isRelisted) {
        Relist(tracked);
    }
    // Another entity object under the same id makes the written mask useless, since it says
    // nothing about how that object differs from the copies.
    const bool isWhollyRead = isRelisted || previous != &live;
    if (isWhollyRead || hasNewOwner) {
        for (Published& component : tracked.components) {
            const bool mayDiffer = isWhollyRead || written.Has(component.slot);
            // Refresh stands first so that it runs for a new entity too and makes the copies;
            // behind isNew it would be skipped. A new owner has the private components stamped
            // even when equal, as that actor has never had them.
            if ((mayDiffer && Refresh(component, live)) || isNew || (hasNewOwner && !component.isPublic)) {
                Stamp(tracked, component);
            }
        }
        return;
    }
    // The written ones alone, found by their rank among the slots of the components.
    for (int word = 0; word < ComponentMask::WordCount; ++word) {
        const std::uint64_t held = tracked.slots.Word(word);
        for (std::uint64_t due = held & written.Word(word); due != 0; due &= due - 1) {
            // The count of held slots below the lowest due bit is the rank within the word. If
            // slots 1, 2 and 4 are held (10110) and 4 is due, the mask is 01111, below is 00110
            // and its count is 2, so bySlot[2] gives the component of slot 4.
            const std::uint64_t below = held & ((due & (0 - due)) - 1);
            const std::size_t rank = tracked.ranks[static_cast<std::size_t>(word)] + std::popcount(below);
            Published& component = tracked.components[tracked.bySlot[rank]];
            if (Refresh(component, live)) {
                Stamp(tracked, component);
            }
        }
    }
}

inline void SnapshotHistory::Stamp(Tracked& tracked, Published& component) const {
    tracked.changedAt = _frame;
    // A component that never had a record stays at 0, which no base frame is below, so it is never
    // announced as gone. One that had a record and lost it gets the frame, and so is sent as
    // removed.
    component.changedAt = component.record || component.changedAt != 0 ? _frame : 0;
}

// Entries are only added here, not dropped: a type that leaves both sets stays with isListed
// false, so that Refresh can let go of its copy and the removal gets a stamp. A type in both sets
// has one entry and counts as public.
void SnapshotHistory::Relist(Tracked& tracked) const {
    const ReplicationComponent& sets = tracked.entity->replication();
    for (const ReplicationSet* set : {&sets.Public, &sets.Private}) {
        for (const ComponentType* type : set->Shortcuts()) {
            if (std::ranges::count(tracked.components, type, &Published::type) == 0) {
                tracked.components.push_back(
                    {type, type->ServerIndex(), type->IsImmutable() ? nullptr : &type->Wire()});
            }
        }
    }
    for (Published& component : tracked.components) {
        const bool isPublic = sets.Public.Contains(*component.type);
        component.isListed = isPublic || sets.Private.Contains(*component.type);
        if (component.isListed && std::exchange(component.isPublic, isPublic) != isPublic) {
            // Without a copy, the Refresh that follows a relist takes a component that the entity
            // still has as changed, so it is sent again although its value is the same.
            component.record.reset();
        }
    }
    tracked.slots = {};
    tracked.bySlot.clear();
    for (std::size_t i = 0; i < tracked.components.size(); ++i) {
        tracked.slots.Add(tracked.components[i].slot);
        tracked.bySlot.push_back(static_cast<std::uint16_t>(i));
    }
    tracked.watched = tracked.slots;
    for (const int slot :
         {ServerComponentsLookup::Actor, ServerComponentsLookup::OwnerId, ServerComponentsLookup::Replication}) {
        // These are watched even if they are not sent, since they decide who sees the entity and
        // what it lists.
        tracked.watched.Add(slot);
    }
    // Only the index is sorted; the components keep their places, which is the order they are
    // written in.
    std::ranges::sort(tracked.bySlot, {}, [&](std::uint16_t i) { return tracked.components[i].slot; });
    int rank = 0;
    for (int word = 0; word < ComponentMask::WordCount; ++word) {
        // Each word starts at the number of slots in the words before it: words with 3 and 2 slots
        // give ranks 0 and 3.
        tracked.ranks[static_cast<std::size_t>(word)] = static_cast<std::uint16_t>(rank);
        rank += std::popcount(tracked.slots.Word(word));
    }
    tracked.listedCount = sets.Public.Count() + sets.Private.Count();
    tracked.hasPublic = !sets.Public.IsEmpty();
}

// The copy is renewed only by a change that counts, so small changes add up until they do. The live record may have
// changed, so its encoding is made again.
inline bool SnapshotHistory::Refresh(Published& component, const ServerEntity& entity) {
    // Zero marks the encoding as stale for FitsInState. It is cleared even when the difference
    // turns out not to count, because the encoding is made from the live record.
    component.encodedBits = 0;
    if (component.isListed && component.record && entity.HasComponent(component.slot)) [[likely]] {
        const void* live = entity.GetComponent(component.slot);
        ++_compared;
        // An immutable component has no wire to compare with, so it counts as unchanged for as
        // long as it is present.
        if (component.wire == nullptr || component.wire->AreEqual(component.record.get(), live)) {
            return false;
        }
        component.type->CopyTo(live, component.record.get());
        return true;
    }
    return RefreshRarely(component, entity);
}

// A component that has just come or gone: the former gets its first copy.
bool SnapshotHistory::RefreshRarely(Published& component, const ServerEntity& entity) const {
    if (!component.isListed || !entity.HasComponent(component.slot)) {
        // True only if there was a copy to drop, so a removal is stamped once and not in each
        // later frame.
        return std::exchange(component.record, nullptr) != nullptr;
    }
    component.record = component.type->Create();
    component.type->CopyTo(entity.GetComponent(component.slot), component.record.get());
    return true;
}

// Every entity seen in a capture is tracked as alive, so as many seen as alive means that none is missing; and the
// entries of those gone stay until the oldest of them is too old to be any delta's base.
void SnapshotHistory::ForgetMissing() {
    if (_seen == _liveCount && _frame - _oldestGone <= HistorySize) {
        return;
    }
    bool isAnyForgotten = false;
    _oldestGone = _frame;
    for (auto& [id, tracked] : _entities) {
        if (tracked.entity && tracked.seenAt != _frame) {
            // The components can go because a removal is sent as the id alone. The owner is left,
            // as WriteDelta still asks who could see the entity, and the new changedAt brings the
            // removal into deltas from older bases.
            tracked.entity = nullptr;
            tracked.components.clear();
            tracked.slots = {};
            tracked.watched = {};
            tracked.changedAt = _frame;
            --_liveCount;
            if (ClientEntity* uploaded = _contexts.client().GetEntityWithReplicationId(id)) {
                uploaded->Destroy();
            }
        }
        // A live entity was seen in this very frame, so its age is 0 and only gone ones can
        // expire.
        if (_frame - tracked.seenAt > HistorySize) {
            isAnyForgotten = true;
        } else if (tracked.entity == nullptr) {
            _oldestGone = std::min(_oldestGone, tracked.seenAt);
        }
    }
    if (isAnyForgotten) {
        // Erased after the loop, since erasing within it would invalidate the iteration.
        std::erase_if(_entities, [this](const auto& entry) { return _frame - entry.second.seenAt > HistorySize; });
    }
}

// Each entity is its id, then slot and record pairs, then the end mark. There are no presence
// flags as in a delta, because nothing can be removed from a state without a base.
std::uint32_t SnapshotHistory::WriteWholeState(RukActorId actorId, IDataWriter& writer) const {
    std::uint32_t count = 0;
    for (const auto& [id, tracked] : _entities) {
        if (!tracked.entity || !tracked.IsVisibleTo(actorId)) {
            continue;
        }
        writer.WriteUInt(id);
        for (const Published& component : tracked.components) {
            // The size test comes last, as it may have to encode the record, and should do so only
            // for one that this actor may see.
            if (component.record && (component.isPublic || tracked.owner == actorId) &&
                FitsInState(id, component, *tracked.entity)) {
                writer.WriteInt(component.slot);
                component.type->WriteTo(writer, tracked.entity->GetComponent(component.slot));
            }
        }
        writer.WriteInt(EntityStream::EndOfComponents);
        ++count;
    }
    return count;
}

// Writes the changed entities by rising id and then the removed ones, and returns how many of
// both. Though const, it changes the actor's last delta, the shared part list and the cached
// encodings, so calls on one history must not overlap.
std::uint32_t SnapshotHistory::WriteDelta(RukActorId actorId, std::uint32_t baseFrame,
                                          BitBufferSerializer& writer) const {
    auto last = std::ranges::find(_lastDeltas, actorId, &LastDelta::actorId);
    if (last == _lastDeltas.end()) {
        last = _lastDeltas.insert(last, {.actorId = actorId});
    }
    // Old bits are good only against the same base, as another base would select other components.
    // Frame 0 means that this actor has had no delta yet.
    const bool mayRepeat = last->frame != 0 && last->baseFrame == baseFrame;
    const std::vector<Part>& before = last->parts;
    std::size_t nextBefore = 0;
    // Parts that lay one after another in the last delta are written again together.
    std::size_t runFrom = 0;
    std::size_t runCount = 0;
    const auto flush = [&] {
        if (runCount != 0) {
            writer.AppendFrom(last->bits, runFrom, runCount);
            runCount = 0;
        }
    };
    _parts.clear();
    std::uint32_t count = 0;
    std::vector<std::uint32_t> removed;
    for (const auto& [id, tracked] : _entities) {
        if (tracked.changedAt <= baseFrame) {
            continue;
        }
        if (tracked.entity && tracked.IsVisibleTo(actorId)) {
            // The pending run is not in the writer yet, so its length is added: with 100 bits
            // written and 40 pending, this part begins at 140.
            const std::size_t from = writer.Bits().BitLength() + runCount;
            if (mayRepeat && tracked.touchedAt <= last->frame) {
                // Both lists rise by id, so one forward walk finds every match.
                for (; nextBefore < before.size() && before[nextBefore].id < id; ++nextBefore) {
                }
                if (nextBefore < before.size() && before[nextBefore].id == id) {
                    const Part& part = before[nextBefore++];
                    // Parts at 100 (40 bits) and 140 (25 bits) join into one run of 65 bits; a
                    // part at 200 would not follow on, so the run is flushed and a new one begins
                    // there.
                    if (runCount == 0 || runFrom + runCount != part.from) {
                        flush();
                        runFrom = part.from;
                    }
                    runCount += part.count;
                    _parts.push_back({id, from, part.count});
                    ++count;
                    continue;
                }
            }
            // The pending run has to go out first, or the new bits would land before it and the
            // noted offsets would be wrong.
            flush();
            if (WriteChanges(id, tracked, actorId, baseFrame, writer)) {
                _parts.push_back({id, from, writer.Bits().BitLength() - from});
                ++count;
            }
        } else if (tracked.IsVisibleTo(actorId) || tracked.ownerChangedAt > baseFrame) {
            // Either the entity is gone, or it is out of this actor's sight after a change of
            // owner since the base; the latter is sent whether or not this actor was the former
            // owner.
            removed.push_back(id);
        }
    }
    flush();
    // The last flush still reads the old bits, so they are replaced only after it. The removals
    // are written later and are not kept, as no part refers to them.
    last->bits.Load(writer.Bits().Bytes());
    std::swap(last->parts, _parts);
    last->baseFrame = baseFrame;
    last->frame = _frame;
    for (const std::uint32_t id : removed) {
        writer.WriteUInt(id);
        writer.WriteBool(false);
    }
    return count + static_cast<std::uint32_t>(removed.size());
}

bool SnapshotHistory::WriteChanges(std::uint32_t id, const Tracked& tracked, RukActorId actorId,
                                   std::uint32_t baseFrame, BitBufferSerializer& writer) const {
    bool hasBegun = false;
    for (const Published& component : tracked.components) {
        if (component.changedAt <= baseFrame) { // as most are
            continue;
        }
        // A former owner is told that the private components are gone.
        const bool isVisible = component.isPublic || tracked.owner == actorId;
        if (!isVisible && tracked.ownerChangedAt <= baseFrame) {
            continue;
        }
        // The id and presence flag wait for the first component worth sending, so an entity with
        // nothing for this actor leaves no trace in the bits.
        if (!std::exchange(hasBegun, true)) {
            writer.WriteUInt(id);
            writer.WriteBool(true);
        }
        if (!isVisible || !component.record) {
            writer.WriteInt(component.slot);
            writer.WriteBool(false);
            continue;
        }
        if (FitsInState(id, component, *tracked.entity)) {
            // The cached bits already hold the slot and the presence flag, as Encode wrote them,
            // so neither is written here.
            writer.Append(component.encoding, component.encodedBits);
        }
    }
    if (hasBegun) {
        writer.WriteInt(EntityStream::EndOfComponents);
    }
    return hasBegun;
}

// Every actor whose delta begins before a change gets the same bits, often over several frames.
void SnapshotHistory::Encode(const Published& component, const ServerEntity& entity) const {
    _encoder.Clear();
    _encoder.WriteInt(component.slot);
    _encoder.WriteBool(true);
    component.type->WriteTo(_encoder, entity.GetComponent(component.slot));
    const BitBuffer& bits = _encoder.Bits();
    const std::span<const std::uint8_t> bytes = bits.Bytes();
    // Eight zero bytes follow the encoding, so that a 64-bit load starting at any of its bytes
    // stays within the vector. They are not counted in encodedBits.
    component.encoding.resize(bytes.size() + sizeof(std::uint64_t));
    std::memcpy(component.encoding.data(), bytes.data(), bytes.size());
    std::memset(component.encoding.data() + bytes.size(), 0, sizeof(std::uint64_t));
    component.encodedBits = static_cast<std::uint32_t>(bits.BitLength());
}

// Encodes on first demand after a Refresh, so records that nobody is sent cost nothing, and the
// result serves all actors until the next one.
bool SnapshotHistory::FitsInState(std::uint32_t id, const Published& component, const ServerEntity& entity) const {
    if (component.encodedBits == 0) {
        Encode(component, entity);
    }
    if (component.encodedBits <= MaxRecordBits) {
        return true;
    }
    if (!std::exchange(component.isReportedTooLong, true)) {
        // Reported once for each component entry, not each frame. The length is in bytes, rounded
        // up: 9 bits give 2.
        Log.Warn("A record is too long to be sent, and is left out (replication_id={0},component={1},length={2})", id,
                 component.type->Name(), (component.encodedBits + 7) / 8);
    }
    return false;
}

} // namespace Qel::Lumo::Shared
