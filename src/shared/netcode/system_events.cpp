/*
 * Applies the network events of each frame to the client's world. Connects and disconnects update
 * the status component on the game entity, and each received message becomes an entity of its own
 * in the network context. The game entity must exist before Initialize, which gives it the status
 * that Execute relies on.
 */
#include "shared/netcode/system_events.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/network_context.h"
#include "shared/entities/core_components.h"
#include "shared/foundation/log.h"
#include "shared/foundation/lumo_exception.h"
#include "shared/netcode/network_components.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Systems.ProcessSystemEventsSystem");

}

void ProcessSystemEventsSystem::Initialize() {
    GameEntity().ReplaceNetworkStatus({});
}

void ProcessSystemEventsSystem::Execute() {
    for (const auto& event : _events.GetEvents()) {
        std::visit([this](const auto& kind) { Visit(kind); }, event);
    }
    // This comes after the events: a change of connection replaces the status without giving
    // `timeInState`, which returns to its default, so the whole frame counts towards the new
    // state.
    GameEntity().networkStatus().timeInState += _time.TimeSinceLastFrameSeconds();
}

ClientEntity& ProcessSystemEventsSystem::GameEntity() const {
    ClientEntity* game = _contexts.client().gameEntity();
    if (!game) {
        throw LumoException("Game identity entity not found.");
    }
    return *game;
}

void ProcessSystemEventsSystem::Visit(const RukClientConnected&) {
    const auto status = GameEntity().networkStatus();
    // A repeated event leaves the status alone, so it neither raises the count nor restarts the
    // time.
    if (status.connected) {
        Log.Warn("Unexpected \"Connected\" events on already connected client");
        return;
    }
    GameEntity().ReplaceNetworkStatus({.connected = true, .connectionsCount = status.connectionsCount + 1});
}

void ProcessSystemEventsSystem::Visit(const RukClientDisconnected&) {
    const auto status = GameEntity().networkStatus();
    if (!status.connected) {
        Log.Warn("Unexpected \"Disconnected\" events on already disconnected client");
        return;
    }
    // The count is carried over because the component is replaced whole; connecting, disconnecting
    // and connecting again raises it by two.
    GameEntity().ReplaceNetworkStatus({.connected = false, .connectionsCount = status.connectionsCount});
}

void ProcessSystemEventsSystem::Visit(const RukNetworkEvent& event) {
    _contexts.network().CreateEntity().AddNetworkMessage({event.NetMessage});
}

RukActorId PlayerActorReceiver::ActorId() const {
    if (!_actorId) {
        throw LumoException("Qel.Lumo.Shared.CoreGameplay.PlayerActorReceiver. Actor not exist");
    }
    return *_actorId;
}

} // namespace Qel::Lumo::Shared
