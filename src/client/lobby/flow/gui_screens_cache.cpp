/*
 * Fills the cache by loading the main screen and the armory shop screen, both from a single Init
 * call.
 */
#include "client/gui/core/gui_screens_cache.h"

#include "client/gui/registry/gui_map.h"
#include "client/lobby/hangar/armory_shop.h"
#include "client/lobby/main/main_screen.h"

namespace Qel::Lumo::Client {

void GuiScreensCache::Init() {
    LoadScreen<GuiControllerMainScreen>(GuiMap::MainScreen);
    LoadScreen<GuiControllerArmoryShop>(GuiMap::ArmoryShop);
}

} // namespace Qel::Lumo::Client
