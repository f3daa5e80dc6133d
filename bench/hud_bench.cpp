/*
 * Measures the battle HUD apart from the rest of the game. A real application is played into a
 * fight, its own screens are hidden, and a second set of HUD systems is built on the same
 * contexts, GUI and UI system. Each pass then steps the game with the timer stopped and times only
 * RunHud, which executes the systems, lays out the result and builds the draw list.
 */
#include <benchmark/benchmark.h>

#include "client/app/application.h"
#include "client/battle/game/battle_settings.h"
#include "client/battle/hud/bars/hp_bars_hud_system.h"
#include "client/battle/hud/common/common_hud_system.h"
#include "client/battle/hud/messages/game_messages_hud_system.h"
#include "client/battle/hud/minimap/minimap_hud_system.h"
#include "client/battle/hud/minimap/minimap_manager.h"
#include "client/battle/hud/score/top_hud_systems.h"
#include "client/battle/hud/weapons/weapon_group_hud_system.h"
#include "client/core/localization/localization_manager.h"
#include "client/core/settings/game_settings.h"
#include "client/core/settings/player_settings.h"
#include "client/gui/core/gui_manager.h"
#include "client/meta/match_making_service.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/service_locator_context.h"
#include "platform/assets/assets.h"
#include "platform/input/input.h"
#include "platform/ui/ui_system.h"
#include "shared/entities/core_components.h"
#include "shared/matchmaking/game_room_info.h"
#include "shared/motion/character_utils.h"
#include "shared/services/time_service.h"
#include "shared/views/view_components.h"

namespace Qel::Lumo::Client {
namespace {

constexpr float FrameSeconds = 1.0F / 60;

/// Plays until the bots of both teams have met, with the player's robot at its base.
void EnterFight(Application& game) {
    // The map and the spawn point are written before the first frame is stepped, ahead of the
    // frames that lead into the battle.
    game.World().Get<MatchMakingServiceCheat>() = {"Suburb", "br"};
    game.World().Get<GameRoomInfo>().SpawnCharacter = 1;
    while (game.StateName() != "GameState") {
        game.Frame(FrameSeconds, false);
    }
    // Twelve seconds of game time, about 720 frames, stepped as fast as the machine allows.
    for (float seconds = 0; seconds < 12; seconds += FrameSeconds) {
        game.Frame(FrameSeconds, false);
    }
}

/// Kept out of line so that a profiler can count it apart from the rest of the frame.
[[gnu::noinline]] double RunHud(Systems& hud, UiSystem& ui) {
    // The order matters: the systems change the views, the layout places what they changed, and
    // the draw list is built from the placed views. Three indices make a triangle, so 600 indices
    // count as 200.
    hud.Execute();
    ui.UpdateLayout();
    return static_cast<double>(ui.Draw().indices.size() / 3);
}

/// The HUD's systems, its layout and its draw list in a ten-robot battle. The budget is 0.3 ms. To be timed apart from
/// the rest of the frame they run on a second set of screens, while the game's own are hidden.
void HudOfTenRobots(benchmark::State& state) {
    // Declared before the application, so the folder is removed only after the game that uses it
    // has been destroyed.
    const TemporaryFolder data;
    ApplicationOptions options;
    options.dataFolder = data.Path();
    options.acceptsTerms = true;
    options.goesToBattle = true;
    options.skipsTutorials = true;
    options.simulatesClock = true;
    options.seed = 1;
    Application game(options);
    EnterFight(game);

    SceneWorld& world = game.World();
    DiContainer& services = game.Services();
    auto& contexts = services.Resolve<Contexts>();
    auto& gui = services.Resolve<IGuiManager>();
    auto& resources = services.Resolve<IResourceContextManager>();
    // This must come before the second set is built, because it switches off whatever stands under
    // the two layers at this moment. The UI system is shared, so screens of the game left active
    // would add to the measured layout and drawing.
    for (const char* layer : {"PreScreen", "Screen"}) {
        for (SceneObject* view : world.FindObject(layer)->Children()) {
            view->SetActive(false);
        }
    }

    const RukActorId player = contexts.client().localPlayer().Id;
    const auto aimSettings = world.Get<Assets>().Load<AimSettings>(AimSettings::Path);
    // These helpers are passed to the systems below and are declared ahead of them, so they are
    // destroyed after them.
    TimeService time;
    InputManager input({}, contexts);
    MinimapManager minimap(world);
    Systems hud;
    hud.Add<BeaconsTopHudSystem>(contexts, gui);
    hud.Add<HpBarsHudSystem>(contexts, player, gui, resources);
    hud.Add<MinimapHudSystem>(contexts, player, gui, minimap, *contexts.serviceLocator().hierarchyLocator().locator,
                              world.Get<Input>());
    hud.Add<WeaponGroupHudSystem>(contexts, world, gui, input, services.Resolve<ManagerPlayerSettings>());
    hud.Add<CommonHudSystem>(contexts, player, gui, resources, time, *aimSettings);
    hud.Add<GameMessagesHudSystem>(contexts, gui, services.Resolve<ILocalizationManager>(),
                                   GameSettings::Instance(world), world.Get<GameRoomInfo>());

    auto& ui = world.Get<UiSystem>();
    const auto runHud = [&] { return RunHud(hud, ui); };
    // One run outside the loop, so that work done only on the first execution is not timed.
    runHud();
    for (auto _ : state) {
        state.PauseTiming();
        // The battle moves on by one frame between runs, so the HUD has fresh state to show. Its
        // cost is kept out of the result.
        game.Frame(FrameSeconds, false);
        state.ResumeTiming();
        // Overwritten in each pass, so the report shows the last frame's triangles.
        state.counters["triangles"] = runHud();
    }
    // Checked after the loop, since the robot can be lost at any time in the fight. A run without
    // it would look faster than it should, so it is reported as an error.
    if (!CharacterUtils::GetLocalPlayerClientEntity(contexts)) {
        state.SkipWithError("The player's robot was lost, and with it most of the HUD");
    }
    // Torn down by hand while the contexts, the GUI and the game are all still alive.
    hud.TearDown();
}
// 600 passes of a sixtieth make ten more seconds of battle after the twelve already played.
BENCHMARK(HudOfTenRobots)->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace

} // namespace Qel::Lumo::Client
