#pragma once

#include "client/app/containers.h"
#include "client/app/finish_game_service.h"
#include "ecs_world/fwd.h"
#include "shared/input/input_events.h"
#include "shared/netcode/network_peer.h"

namespace Qel::Lumo::Client {

class EngineBattleHudService;
class EngineViewService;
class GameManager;
class TemplateWarmUp;

/// Puts one battle together. While it lives, screens and scene components take their services from its child container,
/// which also has the battle's `Contexts` and the `InputEventsComposition` that tools add their requests to.
class GameContainer {
public:
    explicit GameContainer(ApplicationContainer& app);
    /// Also unloads the battle's scene, whose objects refer to the battle.
    ~GameContainer();

    /// Builds the battle that `GameRoomInfo` describes, in the loaded scene.
    void Initialize();

    IFinishGameService& FinishGameService() { return _finishGameService; }

private:
    /// Makes a service that ends with the battle, and binds it.
    template <class T, class... TArgs>
    DiContainer::Binding<T> Bind(TArgs&&... arguments) {
        return _di.BindReference(_services.Bind<T>(std::forward<TArgs>(arguments)...));
    }

    Contexts& CreateContexts();
    /// The developer console's, over the room's.
    IClientToServerConnection& CreateConnection();
    IClientToServerConnection& CreateServerConnection();
    EngineBattleHudService& ShowHud();

    ApplicationContainer& _app;
    Client::FinishGameService _finishGameService;
    InputEventsComposition _inputEvents;
    DiContainer _di;
    BaseContainer _services;
    std::unique_ptr<EngineViewService> _viewService;
    /// The templates of the screens that the battle opens in its first frames, and of those that play opens.
    std::unique_ptr<TemplateWarmUp> _startViews;
    /// The templates that the fight makes instances of, read behind the loading screen rather than in the fight.
    std::unique_ptr<TemplateWarmUp> _fightTemplates;
    GameManager* _gameManager = nullptr;
};

} // namespace Qel::Lumo::Client
