/*
 * Ties the four numbers of a passive shield to the field names under which a template gives them.
 */
#include "shared/abilities/passive_shield_settings.h"

#include "base/fields.h"

namespace Qel::Lumo::Shared {

void PassiveShieldSettings::Describe(Fields& fields) {
    fields("initialHitPoints", initialHitPoints);
    fields("maxHitPoints", maxHitPoints);
    fields("timeWithoutMove", timeWithoutMove);
    fields("speedThreshold", speedThreshold);
}

} // namespace Qel::Lumo::Shared
