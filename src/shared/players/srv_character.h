#pragma once

#include "ecs_world/fwd.h"
#include "meta_model/items/abilities/ability_kind.h"
#include "shared/loadout/ability_id.h"
#include "shared/loadout/cooldown_description.h"
#include "shared/netcode/srv_actor.h"
#include "shared/players/player_components.h"

namespace Qel::Lumo::Meta::Model {
struct LumoGameConfig;
}

namespace Qel::Lumo::Shared {

namespace SrvCharacterCompanion {

/// A robot at full health, with its faction's perks but without a place, weapons or abilities.
ServerEntity& CreateCharacter(SrvActor owner, const Model::LumoGameConfig& gameConfig, RukEntityId id,
                              const CharacterComponent& character, std::uint32_t hitPoints);

} // namespace SrvCharacterCompanion

namespace SrvAbilityCompanion {

/// An ability that no factory completes.
ServerEntity& CreateCharacterAbility(ServerContext& server, const ServerEntity& character, RukEntityId id,
                                     const AbilityId& abilityId, Model::AbilityKind abilityKind,
                                     std::uint32_t slotNumber, const CooldownDescription& cooldown);

} // namespace SrvAbilityCompanion

} // namespace Qel::Lumo::Shared
