#pragma once

#include "platform/scene/scene_component.h"
#include "shared/combat/damage_types.h"

namespace Qel::Lumo::Shared {

/// On the root of a robot's or a weapon's template: its damage starts a damage over time. Times are seconds.
class DotEffectOnDamageTemplate final : public SceneComponent {
public:
    void Describe(Fields& fields) override;

    DamageKind damageTrigger = DamageKind::Kinetic;
    DamageKind damageKind = DamageKind::Poison;
    int damagePerTick = 100;
    float damageTickDuration = 1;
    float dotDuration = 5;
};

} // namespace Qel::Lumo::Shared
