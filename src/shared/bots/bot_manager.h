#pragma once

#include <string>

#include "platform/math/vector.h"
#include "shared/foundation/team.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {

struct DropTeamMemberData;

/// Asks the room for bots of a given build. Only a room that allows cheats obeys.
class IBotManager {
public:
    virtual ~IBotManager() = default;
    virtual void RequestNewBot(const DropTeamMemberData& dropTeam, Team team, Vector3 position,
                               const std::string& name) = 0;
};

} // namespace Qel::Lumo::Shared
