#pragma once

#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {
struct GameRoomInfo;
}

namespace Qel::Lumo::Client {

class ICoreTutorialController;
class IPlayerManagerHighLevel;
class ManagerPlayerSettings;
struct GameSettings;

/// Whether the first scene of a start is the tutorial battle.
namespace TutorialStartService {

/// True when the tutorial battle must come first; `battle` then describes it. With the tutorial to be skipped, it
/// counts as completed. Throws when the configuration lacks the tutorial's drop team.
bool TryStart(IPlayerManagerHighLevel& playerManager, ManagerPlayerSettings& settings,
              ICoreTutorialController& tutorialController, const GameSettings& gameSettings, GameRoomInfo& battle);

} // namespace TutorialStartService

} // namespace Qel::Lumo::Client
