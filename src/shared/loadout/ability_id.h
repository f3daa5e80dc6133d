#pragma once

#include <string>
#include <string_view>

#include "base/hash.h"
#include "shared/wire/wire_fwd.h"

namespace Qel::Lumo::Shared {

/// Names an ability. Letter case does not matter. A default one is empty and names nothing.
class AbilityId {
public:
    AbilityId() = default;
    /// Throws for a blank text.
    explicit AbilityId(std::string_view value);

    const std::string& Value() const { return _value; }
    const std::string& ToString() const { return _value; }

    void ReadFrom(IDataReader& reader);
    void WriteTo(IDataWriter& writer) const;
    std::size_t GetHashCode() const;
    bool operator==(const AbilityId& other) const;

private:
    std::string _value;
};

} // namespace Qel::Lumo::Shared
