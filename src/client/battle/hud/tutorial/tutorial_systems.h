#pragma once

#include <memory>

#include "ecs_world/fwd.h"
#include "ecs_world/input_entity.h"
#include "ecs_world/reactive_system.h"
#include "ecs_world/systems.h"
#include "shared/namespaces.h"
#include "shared/simulation/client_execution_pipeline.h"

namespace Qel::Analytics::Client {
class IAnalyticsClient;
}

namespace Qel::Lumo::Client {

class GuiControllerTutorialTasksScreen;
class ICoreTutorialController;
class IGuiManager;

/// Ends the tutorial battle when its script asks: as a win of team A, whichever team the player is on.
class TutorialFinishSystem final : public ReactiveSystem<InputEntity> {
public:
    TutorialFinishSystem(Contexts& contexts, ICoreTutorialController& tutorialController,
                         Analytics::Client::IAnalyticsClient& analytics);

private:
    bool Filter(const InputEntity& entity) const override;
    void React(EntityBatch<InputEntity> requests) override;

    Contexts& _contexts;
    ICoreTutorialController& _tutorialController;
    Analytics::Client::IAnalyticsClient& _analytics;
};

/// Shows the tutorial's tasks while the battle runs, and lends them to its script through the service locator.
class TutorialTasksSystem final : public IExecuteSystem, public IMatchCompleteSystem {
public:
    TutorialTasksSystem(IGuiManager& guiManager, Contexts& contexts);
    void Execute() override;
    void MatchComplete(const EndGameResult& result) override;

private:
    void Open();
    /// The script's tasks go with the screen, so that nothing writes to a closed one.
    void Close();

    IGuiManager& _guiManager;
    Contexts& _contexts;
    std::shared_ptr<GuiControllerTutorialTasksScreen> _screen;
    bool _isActive = false;
};

} // namespace Qel::Lumo::Client
