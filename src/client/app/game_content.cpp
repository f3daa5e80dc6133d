/*
 * Builds the table of content types that the game can load. It starts from the platform's set, and
 * each area of the client and the shared simulation then adds its own types to the same object.
 * Two types are added by hand at the end, and the filled table is returned by value.
 */
#include "client/app/game_content.h"

#include "client/app/main_menu_window.h"
#include "client/app/settings/settings_content.h"
#include "client/app/vfx_tester.h"
#include "client/battle/camera_render/camera_content.h"
#include "client/battle/combat_views/combat_content.h"
#include "client/battle/combat_views/map_content.h"
#include "client/battle/game/battle_content.h"
#include "client/battle/game/view_tasks.h"
#include "client/battle/hud/hud_content.h"
#include "client/battle/hud/minimap/minimap_manager.h"
#include "client/battle/movement_views/movement_content.h"
#include "client/core/core_content.h"
#include "client/gui/gui_content.h"
#include "client/lobby/flow/lobby_content.h"
#include "client/screens/item_view_descriptions.h"
#include "platform/content/platform_content.h"
#include "shared/simulation/shared_content.h"

namespace Qel::Lumo::Client {

ContentTypes GameContent() {
    ContentTypes types = PlatformContent();
    AddCoreContent(types);
    Shared::AddSharedContent(types);
    AddGuiContent(types);
    AddSettingsContent(types);
    AddBattleContent(types);
    AddCameraContent(types);
    AddMovementContent(types);
    AddMapContent(types);
    AddViewTasks(types);
    AddCombatContent(types);
    AddItemViewDescriptions(types);
    AddLobbyContent(types);
    AddHudContent(types);
    AddMinimapContent(types);
    // The string is the name that content files use for the type, so renaming it here means
    // changing those files as well.
    types.Add<VfxTester>("VfxTester");
    types.Add<MainMenuWindow>("MainMenuWindow");
    return types;
}

} // namespace Qel::Lumo::Client
