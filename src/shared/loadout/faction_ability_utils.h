#pragma once

#include "ecs_world/fwd.h"
#include "shared/foundation/identities.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Meta::Model {
struct LumoGameConfig;
}

namespace Qel::Lumo::Shared {

/// The nearest entity that has the perk, from the one with `id` up through its parents; else null.
ServerEntity* GetEntityWithSupportPerkDescription(const ServerContext& serverContext, RukEntityId id);
ServerEntity* GetEntityWithAnnihilationPerkDescription(const ServerContext& serverContext, RukEntityId id);

namespace FactionAbilityUtils {

/// Gives a new robot the descriptions of the faction perks that it has reached. Other systems fire them later.
/// A perk whose numbers are missing is logged and left out; of two that give a speed boost, the later holds.
void AttachFactionAbility(ServerEntity& character, const Model::LumoGameConfig& gameConfig);

} // namespace FactionAbilityUtils

} // namespace Qel::Lumo::Shared
