/*
 * Declares the client side of bot spawning, split into recording a request and sending it. The
 * manager and the sending system share only the client context, where a request waits as an entity
 * until the sender next executes. The join handler goes through IBotManager, so it does not depend
 * on how requests are delivered.
 */
#pragma once

#include "shared/bots/bot_manager.h"
#include "shared/netcode/join_messages.h"
#include "shared/netcode/message_handlers.h"

namespace Qel::Platform {
class SceneWorld;
}

namespace Qel::Lumo::Client {

class ManagerClientBots final : public IBotManager {
public:
    explicit ManagerClientBots(ClientContext& context) : _context(context) {}

    void RequestNewBot(const DropTeamMemberData& dropTeam, Team team, Vector3 position,
                       const std::string& name) override;

private:
    // Held by reference, so the context must outlive the manager.
    ClientContext& _context;
};

/// Asks for the bots that the map places, at every join.
class ClientSpawnPredefinedBotsSystem final : public NetworkMessageHandlerBase<JoinResponse> {
public:
    ClientSpawnPredefinedBotsSystem(Contexts& contexts, const SceneWorld& world, IBotManager& botManager)
        : NetworkMessageHandlerBase(contexts), _world(world), _botManager(botManager) {}

private:
    void Handle(const JoinResponse& message) override;

    const SceneWorld& _world;
    IBotManager& _botManager;
};

/// Sends the requests for bots to the room.
class ClientSpawnBotSystem final : public IExecuteSystem {
public:
    explicit ClientSpawnBotSystem(Contexts& contexts);
    void Execute() override;

private:
    Contexts& _contexts;
    // The group follows the context, so requests added after construction are found too.
    Group<ClientEntity>& _requests;
};

} // namespace Qel::Lumo::Client
