#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/hash.h"
#include "shared/wire/wire_fwd.h"

namespace Qel::Lumo::Shared {

/// Names a description within a meta context.
struct MetaId {
    std::uint32_t InternalId = 0;

    void ReadFrom(IDataReader& reader);
    void WriteTo(IDataWriter& writer) const;
    std::string ToString() const { return std::to_string(InternalId); }
    std::size_t GetHashCode() const { return InternalId; }
    bool operator==(const MetaId&) const = default;
};

/// The kinds of template that can define a description.
enum class MetaSourceType : std::uint8_t { Weapon, Projectile };

/// The template that defines a description.
struct MetaSourceLink {
    MetaSourceLink() = default;
    MetaSourceLink(MetaSourceType sourceType, std::string_view assetName);

    MetaSourceType SourceType{};
    std::string AssetName; ///< in lower case

    void ReadFrom(IDataReader& reader);
    void WriteTo(IDataWriter& writer) const;
    std::size_t GetHashCode() const { return HashOf(SourceType, AssetName); }
    bool operator==(const MetaSourceLink&) const = default;
};

} // namespace Qel::Lumo::Shared
