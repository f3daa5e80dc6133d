/*
 * Registers the battle's settings and components with the given content types, each under a string
 * equal to its class name. The strings are written out by hand, so renaming a class leaves its
 * registered name as it was.
 */
#include "client/battle/game/battle_content.h"

#include "client/battle/game/battle_hud_service.h"
#include "client/battle/game/battle_settings.h"
#include "client/battle/game/connection_quality_watch.h"
#include "client/battle/game/scene_helpers.h"

namespace Qel::Lumo::Client {

void AddBattleContent(ContentTypes& types) {
    types.Add<AimSettings>("AimSettings");
    types.Add<BeaconRushSettings>("BeaconRushSettings");
    types.Add<DestroyTimer>("DestroyTimer");
    types.Add<DisconnectConfig>("DisconnectConfig");
    types.Add<EngineBattleHudService>("EngineBattleHudService");
    types.Add<GameConnectionQualityConfig>("GameConnectionQualityConfig");
    types.Add<LevelAnimator>("LevelAnimator");
    types.Add<RukDebugConsole>("RukDebugConsole");
    types.Add<SpawnOnDestroy>("SpawnOnDestroy");
}

} // namespace Qel::Lumo::Client
