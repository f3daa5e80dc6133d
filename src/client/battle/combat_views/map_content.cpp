/*
 * Registers the component types of a battlefield scene, beacons, contest zones and death zones,
 * each under a string name.
 */
#include "client/battle/combat_views/map_content.h"

#include "client/battle/combat_views/beacon_engine_view.h"
#include "client/battle/combat_views/contest_zone_views.h"
#include "client/battle/combat_views/map_definitions.h"

namespace Qel::Lumo::Client {

void AddMapContent(ContentTypes& types) {
    // The string is a key of its own: renaming a class does not change it, and changing it alters
    // the name registered.
    types.Add<BeaconEngineDefinition>("BeaconEngineDefinition");
    types.Add<BeaconEngineView>("BeaconEngineView");
    types.Add<ContestZoneBeaconView>("ContestZoneBeaconView");
    types.Add<ContestZoneDescription>("ContestZoneDescription");
    types.Add<ContestZoneTriggerView>("ContestZoneTriggerView");
    types.Add<DeathZoneEngineDefinition>("DeathZoneEngineDefinition");
    types.Add<InitialBeaconEngineDefinition>("InitialBeaconEngineDefinition");
}

} // namespace Qel::Lumo::Client
