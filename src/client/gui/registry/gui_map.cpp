/*
 * Chooses a loading screen by looking the scene up in a fixed table.
 */
#include "client/gui/registry/gui_map.h"

namespace Qel::Lumo::Client {

ViewDescription GuiMap::LoadingScreens::GetForScene(std::string_view sceneName) {
    static constexpr std::pair<std::string_view, const char*> Screens[] = {
        {"VezavidTerminal_TDM", VezavidTerminal_TDMLoadingScreen},
        {"Suburb_TDM", Suburb_TDMLoadingScreen},
        {"Canyon_2", Canyon_2LoadingScreen},
        {"VezavidTutorial", TutorialLoadingScreen},
        {"Suburb", SuburbLoadingScreen},
        {"VezavidFoundry", VezavidFoundryLoadingScreen},
    };
    // Whole names are compared, case included, so "Suburb" and "Suburb_TDM" find different rows
    // and the order of the rows has no effect.
    for (const auto& [scene, screen] : Screens) {
        if (scene == sceneName) {
            return screen;
        }
    }
    return VezavidLoadingScreen;
}

} // namespace Qel::Lumo::Client
