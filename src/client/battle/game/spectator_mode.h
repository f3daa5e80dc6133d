#pragma once

#include "client/core/events/subscribe_aggregator.h"
#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "shared/namespaces.h"
#include "shared/simulation/client_execution_pipeline.h"

namespace Qel::Lumo::Client {

class GuiControllerSpectatorScreen;
class IGuiManager;

namespace SpectatorUtils {
bool SpectatorModeMustBeIsActiveNow(const Contexts& contexts);
}

/// Makes the local player a spectator while there is neither a robot to control nor one to drop.
class ClientSetupSpectatorModeSystem final : public IExecuteSystem {
public:
    explicit ClientSetupSpectatorModeSystem(Contexts& contexts);
    void Execute() override;

private:
    Contexts& _contexts;
    Group<ServerEntity>& _freeSlots;
};

/// Has a spectator's camera follow a living robot of the player's team, and shows the buttons that choose which.
class ClientSpectatorBehaviourModeSystem final : public IExecuteSystem,
                                                 public ITearDownSystem,
                                                 public IMatchCompleteSystem {
public:
    ClientSpectatorBehaviourModeSystem(Contexts& contexts, IGuiManager& guiManager);

    void Execute() override;
    void TearDown() override { CloseScreen(); }
    void MatchComplete(const EndGameResult&) override { CloseScreen(); }

private:
    std::vector<ClientEntity*> AvailableCharacters() const;
    /// The index wraps round at both ends.
    void SetWatchedTarget(int newIndex);
    void ValidateCurrentTarget();
    void OpenScreen();
    void CloseScreen();

    Contexts& _contexts;
    IGuiManager& _guiManager;
    Group<ServerEntity>& _liveCharacters;
    SubscribeAggregator _subscriptions;
    std::shared_ptr<GuiControllerSpectatorScreen> _spectatorScreen;
    int _currentIndex = 0;
};

} // namespace Qel::Lumo::Client
