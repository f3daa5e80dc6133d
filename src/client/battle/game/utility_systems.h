#pragma once

#include <unordered_set>

#include "shared/foundation/identities.h"
#include "shared/netcode/gameplay_messages.h"
#include "shared/netcode/message_handlers.h"
#include "shared/simulation/client_execution_pipeline.h"

namespace Qel::Platform {
class Input;
}
namespace Qel::Lumo::Shared {
class IClientToServerConnection;
}

namespace Qel::Lumo::Client {

class IGuiManager;
class InputManager;

/// Raises one kill event for each robot that the server shows as killed by someone.
class ClientKillCharacterEventSystem final : public IExecuteSystem {
public:
    explicit ClientKillCharacterEventSystem(Contexts& contexts);
    void Execute() override;

private:
    Contexts& _contexts;
    Group<ServerEntity>& _deadCharacters;
    std::unordered_set<RukEntityId> _killHistory;
};

/// Hides and locks the cursor while the player controls a robot. The K key frees it: a robot's player who takes the
/// cursor so works the GUI, and the battle reads none of their controls until K gives it back or the robot is lost.
/// Without a robot the cursor is free. While a blocking dialog is open the cursor is free and the controls wait
/// whatever K says, and K is not heard.
class CursorSystem final : public IExecuteSystem, public IMatchCompleteSystem, public ITearDownSystem {
public:
    CursorSystem(Contexts& contexts, Input& input, InputManager& inputManager, const IGuiManager& gui);

    void Execute() override;
    void MatchComplete(const EndGameResult&) override { SetHidden(false); }
    void TearDown() override { SetHidden(false); }
    /// Taken from the robot with K.
    bool IsCursorFree() const { return _isCursorFree; }

private:
    void SetHidden(bool isHidden);

    Input& _input;
    InputManager& _inputManager;
    const IGuiManager& _gui;
    Group<ClientEntity>& _controlledCharacters;
    bool _isCursorFree = false;
};

/// Cuts the warm-up short for a developer. A quick start, which names a drop-team slot, also drops that robot.
class ClientCheatInputSystem final : public IExecuteSystem {
public:
    ClientCheatInputSystem(Contexts& contexts, IClientToServerConnection& connection, Maybe<int> quickStartSlot);
    void Execute() override;

private:
    Contexts& _contexts;
    IClientToServerConnection& _connection;
    Group<InputEntity>& _startRequests;
    Maybe<int> _quickStartSlot;
    bool _startGameWasSent = false;
    bool _spawnCharacterWasSent = false;
};

class ClientHandleBossDamageRewardEventSystem final : public NetworkMessageHandlerBase<BossDamageRewardRPC> {
public:
    explicit ClientHandleBossDamageRewardEventSystem(Contexts& contexts)
        : NetworkMessageHandlerBase(contexts), _contexts(contexts) {}

private:
    void Handle(const BossDamageRewardRPC& message) override;

    Contexts& _contexts;
};

class ClientHandleBossDefeatedEventSystem final : public NetworkMessageHandlerBase<BossDefeatedRPC> {
public:
    explicit ClientHandleBossDefeatedEventSystem(Contexts& contexts)
        : NetworkMessageHandlerBase(contexts), _contexts(contexts) {}

private:
    void Handle(const BossDefeatedRPC& message) override;

    Contexts& _contexts;
};

} // namespace Qel::Lumo::Client
