#include "client/battle/hud/hud_content.h"

#include "client/battle/hud/window/battle_hud_window.h"
#include "platform/assets/content_types.h"

namespace Qel::Lumo::Client {

void AddHudContent(ContentTypes& types) {
    types.Add<BattleHudWindow>("BattleHudWindow");
    types.Add<CrosshairView>("CrosshairView");
    types.Add<ScreenZoneEngine>("ScreenZoneEngine");
}

}
