/*
 * Handles the end of the tutorial battle and its task list. One system reacts to a finish request
 * by recording the completion and moving the game to its end state. The other compares the game
 * state with what it last saw, opens the task screen when play becomes active and closes it when
 * play stops or the match completes. While open, the screen is registered in the service locator.
 */
#include "client/battle/hud/tutorial/tutorial_systems.h"

#include "client/battle/hud/tutorial/tutorial_screens.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/registry/gui_map.h"
#include "client/meta/core_tutorial_controller.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/input_context.h"
#include "ecs_world/input_entity.h"
#include "ecs_world/server_context.h"
#include "ecs_world/service_locator_context.h"
#include "shared/bots/scenario_components.h"
#include "shared/entities/core_components.h"
#include "shared/foundation/analytics_client.h"
#include "shared/rules/game_components.h"
#include "shared/teams/game_utils.h"

namespace Qel::Lumo::Client {

TutorialFinishSystem::TutorialFinishSystem(Contexts& contexts, ICoreTutorialController& tutorialController,
                                           Analytics::Client::IAnalyticsClient& analytics)
    : ReactiveSystem(contexts.input(), InputMatcher::TutorialFinishRequest.Added()), _contexts(contexts),
      _tutorialController(tutorialController), _analytics(analytics) {}

bool TutorialFinishSystem::Filter(const InputEntity& entity) const {
    return entity.isTutorialFinishRequest();
}

// The batch is not looked at, so several requests in it end the battle once.
void TutorialFinishSystem::React(EntityBatch<InputEntity> /*requests*/) {
    _tutorialController.MarkCoreTutorialAsCompleted();
    _analytics.CreateEvent("core_tutorial_completed")->Complete();
    // The result is set before the state changes, so it is there for whatever reads it at
    // EndBattle.
    _contexts.server().gameEntity()->ReplaceTeamsGameFinish({Team::A});
    GameUtils::ChangeGameState(_contexts, GameStates::EndBattle);
}

TutorialTasksSystem::TutorialTasksSystem(IGuiManager& guiManager, Contexts& contexts)
    : _guiManager(guiManager), _contexts(contexts) {}

void TutorialTasksSystem::Execute() {
    ServerContext& mirror = _contexts.server();
    if (!_contexts.client().hasGame() || !mirror.hasGame() || !mirror.gameEntity()->hasGameState()) {
        return;
    }
    const GameStates state = mirror.gameEntity()->gameState().state;
    const bool isActive = state == GameStates::WarmUp || state == GameStates::Battle;
    // Acts on a change alone: going from WarmUp to Battle gives true twice and leaves the screen
    // open.
    if (std::exchange(_isActive, isActive) == isActive) {
        return;
    }
    if (isActive) {
        Open();
    } else {
        Close();
    }
}

// _isActive is left as it was, so Execute does not reopen the screen while the state still reads
// Battle.
void TutorialTasksSystem::MatchComplete(const EndGameResult& /*result*/) {
    Close();
}

void TutorialTasksSystem::Open() {
    _screen =
        GuiManagerCompanion::CreateScreen<GuiControllerTutorialTasksScreen>(_guiManager, GuiMap::TutorialTasksScreen);
    _contexts.serviceLocator().SetTutorialTasksController({AnyRef<ITutorialTaskController>(_screen)});
}

void TutorialTasksSystem::Close() {
    // Both MatchComplete and a later state change come here; the second finds no screen.
    if (!_screen) {
        return;
    }
    _screen->Close();
    _screen = nullptr;
    ServiceLocatorContext& services = _contexts.serviceLocator();
    if (services.hasTutorialTasksController()) {
        services.RemoveTutorialTasksController();
    }
}

} // namespace Qel::Lumo::Client
