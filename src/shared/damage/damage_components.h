#pragma once

#include <cstdint>
#include <string>

#include "platform/math/vector.h"
#include "shared/combat/damage_source_info.h"
#include "shared/combat/damage_types.h"
#include "shared/foundation/any_ref.h"
#include "shared/foundation/identities.h"
#include "shared/wire/wire_fwd.h"

namespace Qel::Lumo::Shared {

class IDotEffectActivator;

/// One portion of damage, taken by a victim or by one of its absorbers.
struct DamageDoneEvent {
    RukActorId sourceActorId;
    RukEntityId sourceId;
    RukEntityId victimId;
    DamageKind damageKind{};
    std::uint32_t hitsCount = 0;
    std::uint32_t damageAmount = 0;
    bool isEffect = false;
    std::uint32_t healthBefore = 0;
    DamageSourceInfo sourceInfo;
};

/// While active, the entity takes the damage meant for another. Higher priorities take it first.
struct DamageAbsorberComponent {
    RukEntityId defendId;
    int priority = 0;

    void DescribeWire(WireLayout& wire);
};

/// A factor on all damage dealt to another entity.
struct DamageFactorOfComponent {
    RukEntityId modEntityId;
    float value = 0;
};

/// Damage to be dealt in `delay` seconds.
struct DeferredDamageComponent {
    RukActorId sourceActorId;
    RukEntityId sourceId;
    RukEntityId targetId;
    DamageKind damageKind{};
    bool isEffect = false;
    std::uint32_t hitsCount = 0;
    std::uint32_t damageAmount = 0;
    float delay = 0;
};

/// The colliders of the entity's view take hits.
struct PhysicalDamageAcceptorComponent {};

/// The entity's own team can hit it.
struct CanBeAttackedByAllyComponent {};

/// What the HUD shows of the lasting effects of one kind on a victim. Times are seconds.
struct EffectStateComponent {
    RukEntityId victimId;
    DamageKind damageKind{};
    float duration = 0;
    float timeToDestroy = 0;
    std::uint32_t damageAmount = 0;
    std::uint32_t stackAmount = 0;

    void DescribeWire(WireLayout& wire);
};

/// The numbers of the damage over time that this entity describes or triggers.
struct DotEffectSettingsComponent {
    DotEffectSettings settings;

    void DescribeWire(WireLayout& wire);
};

/// The kinds of damage that start a template's damage over time.
struct DotEffectOnDamageTriggerDescriptionComponent {
    std::uint32_t damageMask = 0;

    void DescribeWire(WireLayout& wire);
};

/// Damage of these kinds from the source or its children starts a damage over time.
struct DotEffectOnDamageTriggerComponent {
    RukEntityId damageSourceId;
    std::uint32_t damageMask = 0;
};

/// What the trigger does when it fires.
struct DotEffectActivatorComponent {
    AnyRef<IDotEffectActivator> activator;
};

/// A running damage over time.
struct DotEffectComponent {
    RukEntityId sourceId;
    RukEntityId victimId;
    DotEffectSettings settings;
};

/// Makes the effect the only one of its source on its victim.
struct UniqueSourceDotEffectComponent {
    UniqueSourceDotEffectKey key;
};

/// The explosion shown for `timer` seconds when the entity dies.
struct DeathExplosionComponent {
    std::string assetName;
    float timer = 0;
    Vector3 offset;
};

/// The entity is an explosion effect.
struct ExplosionComponent {};

} // namespace Qel::Lumo::Shared
