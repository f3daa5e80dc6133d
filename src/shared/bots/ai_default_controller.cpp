/*
 * Runs a bot by the behaviour tree on its own object, which advances only when UpdateAi ticks it.
 */
#include "shared/bots/ai_default_controller.h"

#include "platform/scene/scene_object.h"

namespace Qel::Lumo::Shared {

void AiDefaultController::InitializeAi(AiSetup setup) {
    _setup = std::move(setup);
    _tree = Object().Find<BehaviourTree>();
    if (!_tree) {
        throw ArgumentNullException("BehaviorTree can't be null.");
    }
    _tree->SetManual(true);
    _tree->SetRestartWhenComplete(false);
}

void AiDefaultController::EnableAi() {
    // EnableAi comes before each update, so only the first call may restart the tree.
    if (!std::exchange(_enabled, true)) {
        _tree->Restart();
    }
}

void AiDefaultController::UpdateAi(float) {
    _tree->Tick();
}

} // namespace Qel::Lumo::Shared
