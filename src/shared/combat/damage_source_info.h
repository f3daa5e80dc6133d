#pragma once

#include <string>

#include "base/maybe.h"
#include "ecs_world/fwd.h"
#include "meta_engine/model/keys.h"
#include "shared/foundation/identities.h"
#include "shared/foundation/results.h"
#include "shared/loadout/ability_id.h"

namespace Qel::Lumo::Shared {

/// What dealt a portion of damage: a weapon or an ability, and the robot that it belongs to.
struct DamageSourceInfo {
    Maybe<Engine::BlueprintId> Character;
    /// A weapon on the left, an ability on the right.
    Either<Engine::BlueprintId, AbilityId> Dealer;

    static DamageSourceInfo Weapon(Maybe<Engine::BlueprintId> characterId, Engine::BlueprintId weaponId);
    static DamageSourceInfo Ability(Engine::BlueprintId characterId, AbilityId abilityId);
    static DamageSourceInfo Boss();
    /// What a server entity's damage is credited to; throws unless it is part of a weapon, an ability or the boss.
    static DamageSourceInfo FromEntity(const Contexts& contexts, RukEntityId sourceId);

    void ReadFrom(IDataReader& reader);
    void WriteTo(IDataWriter& writer) const;
    std::string ToString() const;
    std::size_t GetHashCode() const { return HashOf(Character, Dealer); }
    bool operator==(const DamageSourceInfo&) const = default;
};

} // namespace Qel::Lumo::Shared
