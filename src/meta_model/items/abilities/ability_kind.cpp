/*
 * Finds an ability kind by code or name with a scan of All, throwing when none matches; a kind
 * missing from All cannot be found.
 */
#include "meta_model/items/abilities/ability_kind.h"

#include "base/exceptions.h"
#include "base/format.h"
#include "base/text.h"

namespace Qel::Lumo::Meta::Model {

AbilityKind AbilityKind::GetByCode(std::uint8_t code) {
    for (const AbilityKind& kind : All) {
        if (kind._code == code) {
            return kind;
        }
    }
    throw InvalidOperationException(Format("Ability associated with code '{0}' not found", code));
}

AbilityKind AbilityKind::GetByName(std::string_view name) {
    for (const AbilityKind& kind : All) {
        if (Text::EqualsIgnoreCase(kind._name, name)) {
            return kind;
        }
    }
    throw KeyNotFoundException(Format("Ability with name '{0}' not found", name));
}

// "LeaperJump" gives "leaperjump", which GetByName still accepts.
std::string AbilityKind::Name() const {
    return Text::ToLower(_name);
}

} // namespace Qel::Lumo::Meta::Model
