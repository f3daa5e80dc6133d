/*
 * Binds the trigger kind, the damage kind, the damage per tick and both times to the names they
 * are described by.
 */
#include "shared/damage/dot_effect_template.h"

#include "base/fields.h"

namespace Qel::Lumo::Shared {

void DotEffectOnDamageTemplate::Describe(Fields& fields) {
    fields("damageTrigger", damageTrigger);
    fields("damageKind", damageKind);
    fields("damagePerTick", damagePerTick);
    fields("damageTickDuration", damageTickDuration);
    fields("dotDuration", dotDuration);
}

} // namespace Qel::Lumo::Shared
