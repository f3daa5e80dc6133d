#pragma once

#include <cstdint>
#include <deque>

#include "base/hash.h"
#include "shared/foundation/identities.h"
#include "shared/wire/wire_fwd.h"

namespace Qel::Lumo::Shared {

/// A victim and one of its attackers.
struct AgroId {
    RukEntityId ownerId;
    RukEntityId sourceId;

    void ReadFrom(IDataReader& reader);
    void WriteTo(IDataWriter& writer) const;
    std::size_t GetHashCode() const { return HashOf(ownerId, sourceId); }
    bool operator==(const AgroId&) const = default;
};

/// The aggro gathered in one section of the window.
struct AgroTimeSlice {
    int TimeStamp = 0; ///< the number of the section
    int Argo = 0;
};

/// For how long, in how many sections and within how many metres the entity remembers its attackers.
struct AgroDescriptionComponent {
    float agroWindowSizeSeconds = 0;
    std::uint32_t agroWindowSections = 0;
    float agroDistance = 0;

    void DescribeWire(WireLayout& wire);
};

/// The damage that one attacker has lately dealt to one victim.
struct AgroComponent {
    AgroId id;
    RukEntityId ownerId;
    int amount = 0;

    void TakeOwnerFromId() { ownerId = id.ownerId; }
    void DescribeWire(WireLayout& wire);
};

/// That damage by section, oldest first.
struct AgroWindowComponent {
    std::deque<AgroTimeSlice> agro;
};

/// The victim's aggro over all its attackers.
struct AgroSelfComponent {
    int amount = 0;

    void DescribeWire(WireLayout& wire);
};

} // namespace Qel::Lumo::Shared
