#pragma once

#include <array>
#include <utility>
#include <vector>

#include "ecs_world/component_type.h"
#include "ecs_world/fwd.h"
#include "ecs_world/matcher.h"
#include "shared/foundation/identities.h"
#include "shared/wire/bit_buffer_serializer.h"
#include "shared/wire/wire_fwd.h"

namespace Qel::Lumo::Shared {

/// What the room has published of its world, and in which frame each piece of it last changed. From that it writes
/// what an actor needs to get from any recent frame to the present, with one copy of the world however many those are.
/// A record too long for any state, such as a name that nobody checked, is left out, so that the rest still goes.
class SnapshotHistory {
public:
    /// How many frames back a delta may be based.
    static constexpr std::uint32_t HistorySize = 50;

    explicit SnapshotHistory(Contexts& contexts);

    /// Begins the next frame by noting what has changed. Entities get their replication ids here.
    void Capture();
    /// The first is 1.
    std::uint32_t Frame() const { return _frame; }
    /// How many records the last capture compared with their copies: only those noted as written since the one before,
    /// and all of an entity whose list of components has changed.
    std::uint32_t Compared() const { return _compared; }
    bool CanBeBase(std::uint32_t frame) const { return frame != 0 && frame < _frame && _frame - frame <= HistorySize; }

    // Each returns the number of its records. The world must be as it was captured.
    std::uint32_t WriteWholeState(RukActorId actorId, IDataWriter& writer) const;
    std::uint32_t WriteDelta(RukActorId actorId, std::uint32_t baseFrame, BitBufferSerializer& writer) const;

private:
    struct Published {
        const ComponentType* type;
        int slot;
        const WireLayout* wire; ///< null for an immutable type, whose records always count as equal
        bool isListed = false;
        bool isPublic = false;
        LooseRecord record{}; // null while the entity lacks the component
        std::uint32_t changedAt = 0;
        /// What a delta writes of the live record while the entity notes no write to it: the slot, a presence and
        /// the fields, with a word of zeros after them. None while `encodedBits` is 0.
        mutable std::vector<std::uint8_t> encoding;
        mutable std::uint32_t encodedBits = 0;
        mutable bool isReportedTooLong = false;
    };

    struct Tracked {
        const ServerEntity* entity = nullptr; // null once it is gone
        std::vector<Published> components;
        ComponentMask slots;               ///< those of the components
        ComponentMask watched;             ///< those and the ones that tell its owner and its lists
        std::vector<std::uint16_t> bySlot; ///< the indices of the components, in the order of their slots
        std::array<std::uint16_t, ComponentMask::WordCount> ranks{}; ///< how many slots each word of `slots` follows
        int listedCount = 0;
        bool hasPublic = false;
        RukActorId owner;
        std::uint32_t seenAt = 0;
        std::uint32_t touchedAt = 0; ///< the last capture that looked at its records, its owner or its lists
        std::uint32_t changedAt = 0;
        std::uint32_t ownerChangedAt = 0;

        bool IsVisibleTo(RukActorId actorId) const { return hasPublic || owner == actorId; }
    };

    /// Where an entity's part of a delta lay in its bits.
    struct Part {
        std::uint32_t id = 0;
        std::size_t from = 0;
        std::size_t count = 0;
    };

    /// The last delta written for an actor. One on the same base writes again the part of each entity that no
    /// capture has looked at since: the same records, in the same encodings, give the same bits.
    struct LastDelta {
        RukActorId actorId;
        std::uint32_t baseFrame = 0;
        std::uint32_t frame = 0; ///< 0 before the first
        BitBuffer bits;
        std::vector<Part> parts; ///< in the order of their ids
    };

    Tracked& TrackedAt(std::uint32_t id);
    Tracked& FindTracked(std::uint32_t id);
    void Track(ServerEntity& entity);
    void TrackChanges(const ServerEntity& live, Tracked& tracked, const ComponentMask& written);
    void Relist(Tracked& tracked) const;
    bool Refresh(Published& component, const ServerEntity& entity);
    void Stamp(Tracked& tracked, Published& component) const;
    bool RefreshRarely(Published& component, const ServerEntity& entity) const;
    void ForgetMissing();
    bool WriteChanges(std::uint32_t id, const Tracked& tracked, RukActorId actorId, std::uint32_t baseFrame,
                      BitBufferSerializer& writer) const;
    void Encode(const Published& component, const ServerEntity& entity) const;
    /// Encodes the record if it must. False, and a warning the first time, for one that is too long to be sent.
    bool FitsInState(std::uint32_t id, const Published& component, const ServerEntity& entity) const;

    Contexts& _contexts;
    Group<ServerEntity>& _syncEntities;
    /// By replication id, which mostly grows, so that a new entity goes at the end.
    std::vector<std::pair<std::uint32_t, Tracked>> _entities;
    std::size_t _next = 0; ///< where the entity after the last one looked up is likely to be
    std::uint32_t _frame = 0;
    std::uint32_t _compared = 0;
    std::uint32_t _seen = 0;              ///< entities seen by the capture
    std::uint32_t _liveCount = 0;         ///< entities tracked as alive
    std::uint32_t _oldestGone = 0;        ///< when the longest gone of those whose entries are kept was last seen
    mutable BitBufferSerializer _encoder; // for the encodings, while a frame is sent
    mutable std::vector<LastDelta> _lastDeltas;
    mutable std::vector<Part> _parts; // of the delta being written
};

} // namespace Qel::Lumo::Shared
