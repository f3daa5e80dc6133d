#pragma once

#include "backend/handlers/tutorial_steps.h"
#include "meta_engine/server/executors.h"
#include "meta_model/namespaces.h"

namespace Qel::Lumo::Backend {

/// Registers a handler for every command of the game, and the hooks that keep a player up to date.
/// Screens send without checking, so the handlers are the only check of price, lock, limit and amount. They refuse
/// with `LumoException`.
void RegisterGameRules(Engine::CommandsExecutor& commands, Engine::HooksExecutor& hooks,
                       std::shared_ptr<const TutorialSteps> tutorialSteps);

} // namespace Qel::Lumo::Backend
