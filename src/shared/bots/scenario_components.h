#pragma once

#include <memory>
#include <string>

#include "shared/foundation/any_ref.h"
#include "shared/foundation/identities.h"

namespace Qel::Lumo::Shared {

class IHudElementController;
class IScenarioExecutor;
class ITutorialTaskController;
class TutorialEventsHistory;

/// A script that drives one actor.
struct ScenarioComponent {
    RukActorId actorId;
    AnyRef<IScenarioExecutor> executor;
    bool isFinished = false;
};

/// A text for the tutorial to show.
struct TutorialMessageComponent {
    std::string messageLocalizationKey;
};

/// Asks to end the tutorial battle.
struct TutorialFinishRequestComponent {};

/// The events that the tutorial has sent to its bots.
struct TutorialEventsHistoryComponent {
    std::shared_ptr<TutorialEventsHistory> history;
};

/// Shows and completes the tutorial's tasks.
struct TutorialTasksControllerComponent {
    AnyRef<ITutorialTaskController> controller;
};

/// Lets the tutorial show and hide parts of the HUD.
struct HudElementsControllerComponent {
    AnyRef<IHudElementController> controller;
};

} // namespace Qel::Lumo::Shared
