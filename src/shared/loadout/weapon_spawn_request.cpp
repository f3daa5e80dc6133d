/*
 * Packs the order for a weapon into a single event and makes no weapon itself.
 */
#include "shared/loadout/weapon_spawn_request.h"

#include "shared/entities/event_processing.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Shared {

void WeaponSpawnRequest::RequestWeaponSpawn(Contexts& contexts, RukEntityId characterId,
                                            Model::SlotNumber characterSlot,
                                            const Engine::BlueprintId& weaponBlueprintId, int weaponLevel,
                                            const Model::PerkLevels& weaponPerksLevels) {
    // The values are matched to the component's fields by position: the blueprint comes before the
    // slot, unlike in the parameters, and the slot travels as its plain index.
    CreateEvent(contexts, WeaponSpawnRequestComponent{characterId, weaponBlueprintId, characterSlot.Index(),
                                                      weaponLevel, weaponPerksLevels});
}

} // namespace Qel::Lumo::Shared
