#pragma once

#include <cstdint>

#include "base/enum_names.h"

namespace Qel::Lumo::Client {

/// What the hangar's battle button offers: a battle alone, or a squad member's and leader's steps.
enum class BattleButtonState : std::int32_t {
    SingleGoToBattle = 0,
    SquadMemberIAmNotReady = 1,
    SquadMemberIAmReady = 2,
    SquadLeaderWaitingOthers = 3,
    SquadLeaderStartMatchMaking = 4,
};
QEL_ENUM_NAMES(BattleButtonState, SingleGoToBattle, SquadMemberIAmNotReady, SquadMemberIAmReady,
               SquadLeaderWaitingOthers, SquadLeaderStartMatchMaking);

} // namespace Qel::Lumo::Client
