#pragma once

#include "ecs_world/fwd.h"
#include "meta_engine/model/version.h"
#include "meta_model/config/lumo_game_config.h"
#include "shared/foundation/ids.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class DiContainer;
class SceneWorld;
} // namespace Qel::Platform
namespace Qel::Lumo::Shared {
class IAimSettings;
class IBotManager;
class IClientToServerConnection;
class IClientWarmUpService;
class IFinishGameService;
class IGameSettings;
class IInputEventsProvider;
class IPlayerActorReceiver;
class IViewService;
struct GameRoomInfo;
} // namespace Qel::Lumo::Shared

namespace Qel::Lumo::Client {

class CameraManager;
class EngineBattleHudService;
class InputManager;

/// What the application lends to one battle. All of it outlives the game.
struct BattleServices {
    SceneWorld& world;
    /// The battle's container, through which the application's own services are reached too.
    DiContainer& container;
    GameRoomInfo& battle;
    PlayerId playerId;
    std::string playerName;
    Engine::Versioned<std::shared_ptr<const Model::LumoGameConfig>> gameConfig;
    const IGameSettings& gameSettings;
    const IAimSettings& aimSettings;

    Contexts& contexts;
    IClientToServerConnection& connection;
    IViewService& views;
    EngineBattleHudService& hud;
    CameraManager& camera;
    InputManager& input;
    IInputEventsProvider& inputEvents;
    IBotManager& bots;
    IPlayerActorReceiver& playerActor;
    IClientWarmUpService& warmUp;
    IFinishGameService& finishGame;
};

} // namespace Qel::Lumo::Client
