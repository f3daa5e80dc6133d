#pragma once

#include <cstdint>

#include "base/enum_names.h"
#include "base/hash.h"
#include "shared/foundation/identities.h"
#include "shared/wire/wire_fwd.h"

namespace Qel::Lumo::Shared {

/// What hurts. The values also serve as the bits of a mask.
enum class DamageKind : std::uint32_t { Unknown = 0, Kinetic = 1, Poison = 2 };
QEL_ENUM_NAMES(DamageKind, Unknown, Kinetic, Poison);

/// The numbers of a damage over time.
struct DotEffectSettings {
    Shared::DamageKind DamageKind{};
    std::uint32_t DamageAmount = 0; ///< with each tick
    float Tick = 0;                 ///< seconds between ticks
    float Duration = 0;             ///< seconds from the last start or renewal

    void ReadFrom(IDataReader& reader);
    void WriteTo(IDataWriter& writer) const;
    /// The times may differ by less than a millisecond.
    bool operator==(const DotEffectSettings& other) const;
};

/// The source and the victim of a damage over time.
struct UniqueSourceDotEffectKey {
    RukEntityId SourceId;
    RukEntityId VictimId;

    std::size_t GetHashCode() const { return HashOf(SourceId, VictimId); }
    bool operator==(const UniqueSourceDotEffectKey&) const = default;
};

/// What a running total of health changes counts.
enum class HealthInfoAggregateKind : std::uint8_t { RegisteredDeferredDamage, AppliedDeferredDamage, LifeSteal };

/// Names a running total: whose health, who changed it, and how.
struct HealthInfoAggregateKey {
    RukEntityId OwnerId;
    RukEntityId SourceId;
    HealthInfoAggregateKind Kind{};

    void ReadFrom(IDataReader& reader);
    void WriteTo(IDataWriter& writer) const;
    std::size_t GetHashCode() const { return HashOf(OwnerId, SourceId, Kind); }
    bool operator==(const HealthInfoAggregateKey&) const = default;
};

/// Names a group of damage zones that deal their damage as one. 0 is no group.
struct DamageZoneGroupId {
    std::uint32_t Value = 0;

    void ReadFrom(IDataReader& reader);
    void WriteTo(IDataWriter& writer) const;
    std::size_t GetHashCode() const { return Value; }
    bool operator==(const DamageZoneGroupId&) const = default;
};

/// Names a zone: either one with an entity of its own, or all zones that one parent has in one group.
class ZoneInstanceId {
public:
    ZoneInstanceId() = default;
    static ZoneInstanceId Specific(RukEntityId zoneEntityId) { return {true, zoneEntityId, {}}; }
    static ZoneInstanceId Group(RukEntityId zoneParentEntityId, DamageZoneGroupId groupId) {
        return {false, zoneParentEntityId, groupId};
    }

    bool IsSpecificZone() const { return _isSpecific; }
    // Each throws for an id of the other kind.
    RukEntityId SpecificZoneId() const;
    RukEntityId GroupZoneParentId() const;
    DamageZoneGroupId GroupId() const;

    void ReadFrom(IDataReader& reader);
    void WriteTo(IDataWriter& writer) const;
    std::size_t GetHashCode() const { return HashOf(_isSpecific, _entityId, _groupId); }
    bool operator==(const ZoneInstanceId&) const = default;

private:
    ZoneInstanceId(bool isSpecific, RukEntityId entityId, DamageZoneGroupId groupId)
        : _isSpecific(isSpecific), _entityId(entityId), _groupId(groupId) {}

    void RequireGroup() const;

    bool _isSpecific = false;
    RukEntityId _entityId;
    DamageZoneGroupId _groupId;
};

/// One entity seen inside one zone.
struct DamageZoneBeholderUnit {
    ZoneInstanceId ZoneId;
    RukEntityId TargetId;

    void ReadFrom(IDataReader& reader);
    void WriteTo(IDataWriter& writer) const;
    std::size_t GetHashCode() const { return HashOf(ZoneId, TargetId); }
    bool operator==(const DamageZoneBeholderUnit&) const = default;
};

} // namespace Qel::Lumo::Shared
