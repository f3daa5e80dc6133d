/*
 * Compares, hashes and streams ability ids.
 */
#include "shared/loadout/ability_id.h"

#include "base/text.h"
#include "shared/foundation/ensure.h"
#include "shared/wire/data_stream.h"

namespace Qel::Lumo::Shared {

AbilityId::AbilityId(std::string_view value) : _value(Ensure::NotBlank(value, "value")) {}

// The constructor checks the text first, so a blank one throws and leaves this id unchanged.
void AbilityId::ReadFrom(IDataReader& reader) {
    *this = AbilityId(reader.ReadString());
}

void AbilityId::WriteTo(IDataWriter& writer) const {
    writer.WriteString(_value);
}

// Must ignore case as equality does: "Jump" and "jump" are equal and need one hash.
std::size_t AbilityId::GetHashCode() const {
    return Text::IgnoreCase()(_value);
}

bool AbilityId::operator==(const AbilityId& other) const {
    return Text::EqualsIgnoreCase(_value, other._value);
}

} // namespace Qel::Lumo::Shared
