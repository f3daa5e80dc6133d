#pragma once

#include "ecs_world/fwd.h"
#include "meta_engine/model/keys.h"
#include "meta_model/items/perk_levels.h"
#include "meta_model/items/slot_number.h"
#include "shared/foundation/identities.h"

namespace Qel::Lumo::Shared {

namespace WeaponSpawnRequest {

/// The server makes the weapon as soon as the calling system returns.
void RequestWeaponSpawn(Contexts& contexts, RukEntityId characterId, Model::SlotNumber characterSlot,
                        const Engine::BlueprintId& weaponBlueprintId, int weaponLevel,
                        const Model::PerkLevels& weaponPerksLevels);

} // namespace WeaponSpawnRequest

} // namespace Qel::Lumo::Shared
