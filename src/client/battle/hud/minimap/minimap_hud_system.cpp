/*
 * Decides each frame whether a minimap is wanted, and which of the two is in front. A change in
 * what the player watches shows or hides the screens; the M key and clicks swap them. A map's
 * screen is created on first need, and its processors are built on that screen and run from
 * Execute. The corner screen survives being hidden, while the large one is closed and made anew.
 */
#include "client/battle/hud/minimap/minimap_hud_system.h"

#include "client/battle/hud/minimap/minimap_screen.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/scene/hud_queries.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/input/input.h"
#include "shared/entities/core_components.h"

namespace Qel::Lumo::Client {
namespace {

constexpr Vector2 FullScreenCenter{2.75F, 26.25F};

} // namespace

MinimapHudSystem::MinimapHudSystem(Contexts& contexts, RukActorId playerId, IGuiManager& guiManager,
                                   MinimapManager& minimapManager, const HierarchyLocator& hierarchyLocator,
                                   const Input& input)
    : _contexts(contexts), _playerId(playerId), _guiManager(guiManager), _minimapManager(minimapManager),
      _hierarchyLocator(hierarchyLocator), _input(input) {}

void MinimapHudSystem::Execute() {
    // Acts on a change only, so the screens are not shown or hidden again in each frame.
    if (_isActive != HudQueries::IsWatchingRobot(_contexts)) {
        _isActive = !_isActive;
        _isActive ? ShowCornerMinimap() : HideScreens();
    }
    if (!_isActive || !_corner.screen) {
        return;
    }
    if (_input.WasKeyPressed(KeyCode::M)) {
        _isCornerMode ? ToFullScreenState() : ToMinimapState();
    }
    // Both run whichever map is in front, so the hidden corner map is up to date when it returns.
    // A large map that is not open has an empty list.
    _corner.processors.Execute();
    _fullScreen.processors.Execute();
}

// Stores the screen in the minimap before returning the scope, because the processors built from
// that scope keep a reference to the screen.
MinimapProcessors::Scope MinimapHudSystem::Open(Minimap& minimap, const char* view) {
    minimap.screen = _guiManager.CreateDialog<GuiControllerMinimapScreen>(
        view, ShowDialogOptions::DefaultScreenOption, ResourcesContextsMap::CommonUi,
        {.controllerInitParams = GuiControllerMinimapScreen::MakeParams(_minimapManager)});
    minimap.screen->Show();
    minimap.screen->LoadMap(_contexts.server().game().map);
    return {_contexts, *minimap.screen, _hierarchyLocator};
}

void MinimapHudSystem::CreateCornerMinimapScreen() {
    _corner.processors = MinimapProcessors::ForCorner(Open(_corner, GuiMap::MiniMapScreen), _playerId);
    _corner.subscriptions.ListenEvent(_corner.screen->OnClick, [this] { ToFullScreenState(); });
}

void MinimapHudSystem::ShowCornerMinimap() {
    if (!_corner.screen) {
        CreateCornerMinimapScreen();
        return;
    }
    // Undoes both steps of HideScreens.
    _corner.screen->SetShown(true);
    _corner.screen->Show();
}

void MinimapHudSystem::CreateFullScreenMinimap() {
    _fullScreen.processors = MinimapProcessors::ForFullScreen(Open(_fullScreen, GuiMap::MiniMapFullScreen), _playerId);
    // The large map stands still: its processors do not include the one that follows the player.
    _fullScreen.screen->SetMinimapCenter(FullScreenCenter);
    _fullScreen.subscriptions.ListenEvent(_fullScreen.screen->OnClick, [this] { ToMinimapState(); });
    // Hiding the large map thus ends in closing it, once the screen reports that it is hidden.
    _fullScreen.subscriptions.ListenEvent(_fullScreen.screen->HideComplete, [this] { _fullScreen.Close(); });
}

void MinimapHudSystem::ToFullScreenState() {
    _corner.screen->Hide();
    // The screen still exists if the player comes back before its hiding is complete; then it is
    // shown again instead of being created twice.
    _fullScreen.screen ? _fullScreen.screen->Show() : CreateFullScreenMinimap();
    _isCornerMode = false;
}

void MinimapHudSystem::ToMinimapState() {
    _fullScreen.screen->Hide();
    _corner.screen->Show();
    _isCornerMode = true;
}

void MinimapHudSystem::HideScreens() {
    if (_corner.screen) {
        _corner.screen->SetShown(false);
        _corner.screen->Hide();
    }
    _fullScreen.Close();
    // The next showing starts in the corner, even if the large map was open.
    _isCornerMode = true;
}

void MinimapHudSystem::CloseScreens() {
    _corner.Close();
    _fullScreen.Close();
    _isCornerMode = true;
}

void MinimapHudSystem::Minimap::Close() {
    // The handlers go first, so that closing the dialog cannot call back into this system. The
    // processors follow, since they refer to the screen.
    subscriptions.Unsubscribe();
    processors = {};
    GuiHelper::CloseDialog(screen);
}

} // namespace Qel::Lumo::Client
