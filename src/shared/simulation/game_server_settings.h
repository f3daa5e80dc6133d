#pragma once

#include "base/date_time.h"

namespace Qel::Lumo::Shared {

/// What a room's host decides about its battle.
struct GameServerSettings {
    bool AllowCheats = false;
    TimeSpan WarmupTime;
    TimeSpan GameDuration;
    /// Whether the battle begins by itself when the warm-up has run out.
    bool StartGameAutomatically = false;
    bool IsTutorialBattle = false;
};

} // namespace Qel::Lumo::Shared
