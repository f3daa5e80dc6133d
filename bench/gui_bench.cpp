/*
 * Times a pop-up from its creation through its messages to one layout pass, with no application
 * around it. The world, assets, routines, resources and texts are built by hand and bound into a
 * container, from which the GUI is installed. Each timed pass opens a dialog and fills it; closing
 * it happens with the timer stopped.
 */
#include <benchmark/benchmark.h>

#include "base/files.h"
#include "client/app/game_content.h"
#include "client/core/errors/error_handler.h"
#include "client/core/localization/content_text_tables.h"
#include "client/core/resources/resources_context_manager.h"
#include "client/core/routines/process_aggregator.h"
#include "client/core/routines/time_provider_manual.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/core/gui_setup.h"
#include "client/gui/dialogs/application_dialogs.h"
#include "platform/assets/assets.h"
#include "platform/services/preferences.h"
#include "platform/ui/ui_system.h"

namespace Qel::Lumo::Client {
namespace {

/// Opens a dialog, adds 100 rows of two labels to its list, and lays them out. The budget is 10 ms.
void GuiListOf100(benchmark::State& state) {
    SceneWorld world;
    Assets& assets = Assets::Install(world, Files::ContentFolder(), GameContent());
    TimeProviderManual time;
    ErrorHandler errors;
    // The services are built in order of need, each taking earlier ones by reference or pointer.
    // Locals are destroyed in reverse, so a service goes before those it was given.
    RoutineManager routines(&time);
    ProcessAggregatorsFactory aggregators(errors, routines);
    ResourceSystem resourceSystem(assets, aggregators);
    const auto resources = MakeGameResourceContexts(resourceSystem, assets, aggregators);
    // Asked for once ahead of the loop, which keeps this call out of the timing.
    resources->DownloadContext(ResourcesContextsMap::CommonUi);
    Preferences preferences;
    ManagerLocalization texts(ContentTextTables(assets), preferences, SystemLanguage::English);
    texts.Initialize();

    DiContainer container;
    container.BindReference<IProcessAggregatorsFactory>(aggregators);
    container.BindReference(*resources);
    container.BindReference<ILocalizationManager>(texts);
    IGuiManager& gui = InstallGui(container, world);

    for (auto _ : state) {
        const auto dialog = GuiManagerCompanion::CreateDialog<GuiControllerBlockPopUp>(gui, GuiMap::BlockPopUp);
        for (int row = 0; row < 100; ++row) {
            dialog->AddMessage("loading_tip_team");
        }
        // The result is handed to the benchmark library so that the compiler cannot drop it as
        // unused.
        benchmark::DoNotOptimize(world.Get<UiSystem>().UpdateLayout());

        // Each pass closes its own dialog, so that they do not pile up. The clock and the world
        // are then stepped by zero seconds, which lets the closing be processed without moving
        // time on.
        state.PauseTiming();
        dialog->Close();
        time.Update(0);
        world.Tick(0);
        state.ResumeTiming();
    }
}
BENCHMARK(GuiListOf100)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Qel::Lumo::Client
