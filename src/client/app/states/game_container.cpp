#include "client/app/states/game_container.h"

#include "client/app/settings/player_settings.h"
#include "client/gui/core/gui_manager.h"
#include "platform/services/application_lifetime.h"

namespace Qel::Lumo::Client {

GameContainer::GameContainer(ApplicationContainer& app) : _app(app), _di(&app.Di()) {
    _app.GuiManager().SetOverrideContainer(_di);
    _app.World().Lend(_di);
}

GameContainer::~GameContainer() {
    _services.Dispose();
    _app.World().Lend(_app.Di());
    _app.GuiManager().ClearOverrideContainer();
}

void GameContainer::Initialize() {
    _di.BindReference<IFinishGameService>(_finishGameService);

    auto& lifetime = _app.World().Get<ApplicationLifetime>();
    lifetime.verticalSync = false;
    lifetime.targetFrameRate = _app.Resolve<ManagerPlayerSettings>().InGameFps();
}

}
