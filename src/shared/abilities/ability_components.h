#pragma once

#include <cstdint>
#include <vector>

#include "base/maybe.h"
#include "meta_engine/model/keys.h"
#include "platform/math/vector.h"
#include "shared/foundation/any_ref.h"
#include "shared/foundation/identities.h"
#include "shared/loadout/ability_id.h"
#include "shared/wire/wire_fwd.h"

namespace Qel::Lumo::Shared {

class IAbilityDescription;
class IAbilityGuideline;
class IAbilityStopOnClientCallback;
class IAbilityUseOnClientCallback;

/// Marks an ability. It has a kind code exactly when it was built from the game configuration.
struct AbilityComponent {
    AbilityId abilityId;
    Engine::BlueprintId characterId;
    Maybe<std::uint8_t> abilityKindCode;

    void DescribeWire(WireLayout& wire);
};

/// An ability fires this weapon. The slot is negative unless the weapon is the ability's own action.
struct ActivateByAbilityComponent {
    int abilitySlot = 0;
    AbilityId abilityId;
    Engine::BlueprintId characterId;

    void DescribeWire(WireLayout& wire);
};

/// The ability that deployed this item, and gets the credit for its damage.
struct RelatedToAbilityComponent {
    AbilityId abilityId;
    Engine::BlueprintId characterId;

    void DescribeWire(WireLayout& wire);
};

/// One numbered part of the parent ability.
struct SubAbilityComponent {
    std::uint32_t slotNumber = 0;

    void DescribeWire(WireLayout& wire);
};

/// The ability has no behaviour on the server.
struct ClientOnlyAbilityComponent {};

/// The client's description of the ability.
struct AbilityDescriptionComponent {
    AnyRef<IAbilityDescription> Value;
};

/// Runs on the client when the ability is activated.
struct AbilityUseOnClientCallbackComponent {
    AnyRef<IAbilityUseOnClientCallback> callback;
};

/// Runs on the client when the ability is deactivated.
struct AbilityStopOnClientCallbackComponent {
    AnyRef<IAbilityStopOnClientCallback> callback;
};

/// A robot's abilities; slot n is entry n - 1.
struct CharacterAbilityIndex {
    std::vector<RukEntityId> Abilities;
};

/// The view with which the player aims the ability.
struct AbilityGuidelineComponent {
    AnyRef<IAbilityGuideline> view;
};

/// What a weapon-like ability fires at; a target id below 1 means the point. Never sent.
struct WeaponLikeActivationParametersComponent {
    int aimTargetId = 0;
    int aimTargetPointIndex = 0;
    int aimTargetZoneKind = 0;
    Vector3 aimPoint;

    void DescribeWire(WireLayout& wire);
};

} // namespace Qel::Lumo::Shared
