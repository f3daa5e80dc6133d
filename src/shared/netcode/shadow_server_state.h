#pragma once

#include <array>
#include <atomic>
#include <cstring>
#include <utility>

#include "ecs_world/component_type.h"
#include "ecs_world/fwd.h"
#include "shared/netcode/network_message.h"
#include "shared/netcode/state_parts.h"
#include "shared/wire/bit_buffer_serializer.h"
#include "shared/wire/wire_fwd.h"

namespace Qel::Lumo::Shared {

/// A received record that frames share, with its count of holders in the same block. The last holder frees it.
class SharedRecord {
public:
    SharedRecord() = default;
    SharedRecord(const SharedRecord& other) noexcept : _block(other._block) {
        if (_block != nullptr) {
            _block->holders.fetch_add(1, std::memory_order_relaxed);
        }
    }
    SharedRecord(SharedRecord&& other) noexcept : _block(std::exchange(other._block, nullptr)) {}
    SharedRecord& operator=(SharedRecord other) noexcept {
        std::swap(_block, other._block);
        return *this;
    }
    ~SharedRecord() {
        if (_block != nullptr && _block->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            Free(_block);
        }
    }

    /// A new record of the type, as the reader gives it.
    static SharedRecord Read(const ComponentType& type, IDataReader& reader);
    /// The same from a bit-packed state, read into `spare` if that is a record of the type with the room that nobody
    /// else holds, made new again first. It keeps the bits that it was read from where they fit in its room (a new
    /// record gets `room` bytes), so that `IsNextIn` can tell them again; `room` grows for bits that did not fit.
    static SharedRecord Read(const ComponentType& type, BitBufferSerializer& reader, SharedRecord spare,
                             std::uint16_t& room);

    /// Whether the reader's next bits are the very ones that this record of the type was read from, which are then
    /// passed over: read, they would give a record equal to this one in every way.
    bool IsNextIn(const ComponentType& type, BitBufferSerializer& reader) const;
    /// Whether it keeps the bits it was read from.
    bool KeepsBits() const { return _block != nullptr && _block->hasBits; }

    /// Whether this is the last holder, so that no other thread can look at the record any more.
    bool IsSoleHolder() const { return _block != nullptr && _block->holders.load(std::memory_order_acquire) == 1; }

    const void* get() const {
        return _block != nullptr ? reinterpret_cast<const std::byte*>(_block) + _block->offset : nullptr;
    }
    explicit operator bool() const { return _block != nullptr; }
    /// Whether both hold the very same record, told without looking at it.
    bool IsSameAs(const SharedRecord& other) const { return _block == other._block; }
    /// Whether both are records of one type with the same bytes, and so equal in every way. Records that own memory
    /// elsewhere are told apart even when equal, unless it is none.
    bool HasSameBytesAs(const SharedRecord& other) const {
        return _block != nullptr && other._block != nullptr && _block->type == other._block->type &&
               std::memcmp(get(), other.get(), _block->type->Operations().size) == 0;
    }

private:
    struct Block {
        std::atomic<std::uint32_t> holders{1};
        std::uint32_t offset = 0; ///< of the record, from the block
        const ComponentType* type = nullptr;
        std::uint16_t room = 0; ///< bytes after the record for the bits it was read from
        bool hasBits = false;   ///< whether they are there
        std::uint32_t bitCount = 0;
    };

    static SharedRecord Allocate(const ComponentType& type, std::size_t room);
    static void Free(Block* block);
    std::uint8_t* BitsOf() const {
        return reinterpret_cast<std::uint8_t*>(_block) + _block->offset + _block->type->Operations().size;
    }

    Block* _block = nullptr;
};

/// One frame of the server's world as a client received it. It never changes, so frames share what they have in common
/// and any thread may read one.
struct ShadowServerContext {
    /// By server slot, sorted.
    using Components = std::vector<std::pair<int, SharedRecord>>;

    /// By replication id, sorted. A flat list, since every frame begins as a copy of another.
    std::vector<std::pair<std::uint32_t, std::shared_ptr<const Components>>> entities;
};

/// Applies received frames to the server context, one after another. Nothing on the client writes to a mirror, so a
/// record that is the very one that a mirror got from the frame before is not looked at again.
class ServerMirror {
public:
    /// Makes the server context equal to the frame, reporting only what differs. Entities that the frame lacks, and
    /// their twins in the client context, are marked for destruction.
    void Apply(const std::shared_ptr<const ShadowServerContext>& frame, Contexts& contexts);

private:
    struct Applied {
        std::uint32_t id = 0;
        const ShadowServerContext::Components* components = nullptr;
        ServerEntity* mirror = nullptr;
        int mirrorCreationIndex = 0;
    };

    std::shared_ptr<const ShadowServerContext> _frame; // keeps the components that `_applied` names
    std::vector<Applied> _applied;                     // by id
    std::vector<Applied> _applying;
};

/// Hands a decoded frame from the connection to the game. It never travels.
struct ServerStateDelta {
    static constexpr std::string_view MessageName = "ServerStateDelta";

    std::shared_ptr<const ShadowServerContext> context;
    std::uint32_t version = 0; ///< the server's frame
};

/// Decodes the snapshots of one connection, and keeps the latest as bases for the deltas to come.
class ShadowServerState {
public:
    static constexpr std::size_t HistorySize = 100;

    /// What the game gets for a received message: the message itself, or for a state part the frame that it completes,
    /// or else null.
    MessagePtr Pass(MessagePtr message);
    /// Takes a part as it came from the wire, and gives the frame that it completes.
    Maybe<ServerStateDelta> Receive(const NetSyncState& part);
    /// Takes a whole, decompressed state. One that cannot be read is logged and changes nothing.
    Maybe<ServerStateDelta> UpdateWith(const NetSyncState& message);

private:
    /// Parts of frames that left the history and that no one else holds, to be read into again.
    struct Spares {
        static constexpr std::size_t MaxOfAKind = 256;

        std::shared_ptr<ShadowServerContext> context;
        std::vector<std::shared_ptr<ShadowServerContext::Components>> lists;
        std::vector<std::vector<SharedRecord>> records; // by server slot

        /// Keeps what of the frame only this holder has, and lets go of the rest.
        void Take(std::shared_ptr<const ShadowServerContext> frame);
        void Keep(int slot, SharedRecord record);
        void Keep(std::shared_ptr<ShadowServerContext::Components> list);
        std::shared_ptr<ShadowServerContext> TakeContext();
        std::shared_ptr<ShadowServerContext::Components> TakeList();
        SharedRecord TakeRecord(int slot);
    };

    /// Where an entity's part of a delta lay in its bits, after its id and presence.
    struct Part {
        std::uint32_t id = 0;
        std::size_t from = 0;
        std::size_t count = 0;
    };

    /// The delta that made the latest frame. One on the same base that brings an entity in the very same bits makes
    /// of it what that one did, which is the entity's list in the latest frame.
    struct LastDelta {
        std::size_t reader = 0;  // of `_readers`
        std::vector<Part> parts; // of the entities that it kept, in the order read
        std::uint32_t baseFrame = 0;
        std::uint32_t frame = 0;
    };

    void ReadEntities(const NetSyncState& message, ShadowServerContext& context);
    /// The part of the entity in the last delta, looked for from `hint` on, which is left after it.
    const Part* FindLastPart(std::uint32_t id, std::size_t& hint) const;
    /// Reads an entity's components into `_changes`; a component that is gone has an empty record. A record that
    /// comes in the very bits of the one of its slot in `latest`, the entity's list in the latest frame, is that one.
    void ReadComponents(BitBufferSerializer& reader, bool isDelta, const ShadowServerContext::Components* latest);
    /// The entity's list in the base with `_changes` made, which are used up. It is the list of the latest frame if
    /// the two are the same.
    std::shared_ptr<const ShadowServerContext::Components>
    Merge(const ShadowServerContext::Components* base,
          const std::shared_ptr<const ShadowServerContext::Components>* latest);
    std::string DescribeSequence() const;

    NetSyncStateComposer _composer;
    std::array<BitBufferSerializer, 2> _readers; // of the last delta and of the state being read
    std::vector<Part> _parts;                    // of the state being read
    LastDelta _last;
    std::deque<ServerStateDelta> _states; // the newest first
    Spares _spares;
    ShadowServerContext::Components _changes; // as they were read
    bool _differsFromLatest = false;          // whether they make the entity other than in the latest frame
    std::vector<std::uint16_t> _bitRooms;     // by server slot, for the bits of a new record
    std::vector<int> _componentsDebugSequence;
};

} // namespace Qel::Lumo::Shared
