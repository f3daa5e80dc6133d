#include "client/gui/core/gui_screens_cache.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/hangar/armory_shop.h"
#include "client/lobby/main/main_screen.h"
#include "client/support/running_game.h"

namespace Qel::Lumo::Client {
namespace {

using ScreensCache = RunningGame;

// The entry has opened both screens already: a second opening of them is refused, and the cache hands out what it has.
TEST_F(ScreensCache, HoldsTheMainScreenAndTheArmoryShopFromTheLobbysEntry) {
    Start();
    ASSERT_TRUE(RunToLobbyState("MainScreenState"));
    auto& cache = Service<GuiScreensCache>();
    EXPECT_THROW(cache.Init(), std::exception);
    auto& shop = cache.Get<GuiControllerArmoryShop>(GuiMap::ArmoryShop);
    EXPECT_EQ(&cache.Get<GuiControllerArmoryShop>(GuiMap::ArmoryShop), &shop);
    EXPECT_THROW(static_cast<void>(cache.Get<GuiControllerArmoryShop>(GuiMap::MainScreen)), InvalidCastException);
}

} // namespace
} // namespace Qel::Lumo::Client
