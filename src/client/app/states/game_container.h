#pragma once

#include "client/app/containers.h"
#include "client/app/finish_game_service.h"

namespace Qel::Lumo::Client {

/// Puts one battle together. While it lives, screens and scene components take their services from its child container.
class GameContainer {
public:
    explicit GameContainer(ApplicationContainer& app);
    ~GameContainer();

    /// Builds the battle that `GameRoomInfo` describes, in the loaded scene.
    void Initialize();

    IFinishGameService& FinishGameService() { return _finishGameService; }

private:
    ApplicationContainer& _app;
    Client::FinishGameService _finishGameService;
    DiContainer _di;
    BaseContainer _services;
};

}
