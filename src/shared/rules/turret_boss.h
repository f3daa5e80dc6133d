#pragma once

#include <functional>
#include <vector>

#include "ecs_world/fwd.h"
#include "ecs_world/systems.h"
#include "meta_model/items/vezavid_boss.h"
#include "shared/foundation/identities.h"
#include "shared/foundation/team.h"
#include "shared/netcode/srv_actor.h"
#include "shared/simulation/server_game_pipeline.h"

namespace Qel::Lumo::Meta::Model {
struct LumoGameConfig;
}

namespace Qel::Lumo::Shared {

// The turret boss of a map: a big enemy turret with a long health bar in segments, which wakes a while into the battle.
// Teams earn beacon-rush win points for each segment that they knock off it and for the kill; the kill also takes the
// killer's enemy's beacons back to neutral. Its brain runs on a client, like a bot's.

class IAiBrainResolver;
class ISrvNetworkService;

using BossBalanceEntry = Model::BalanceMainEntry<Model::VezavidBossValues>;
/// Makes the actor of the boss's side, which owns it.
using BossActorFactory = std::function<SrvActor(Team team)>;

namespace BigTurretBossUtils {

/// The entry of the room's league division, or the first one for a room without a division. Null without the boss's
/// table or the leagues, or when no entry names the division.
const BossBalanceEntry* TryGetBossBalanceFromConfig(const Contexts& contexts, const Model::LumoGameConfig& config);

} // namespace BigTurretBossUtils

/// Whether a hit took the boss's health below the top of a segment. A hit across several borders counts once.
bool IsSegmentsCountChanged(std::uint32_t healthBefore, std::uint32_t damageAmount, std::uint64_t healthPerSegment,
                            std::uint32_t segmentCount);

namespace BigTurretBossServerGameModule {

void Init(Contexts& contexts, const Model::LumoGameConfig& gameConfig, BossActorFactory createActor,
          IEntityIdentityFactory& identityFactory, IAiBrainResolver& aiBrainResolver, ServerGamePipeline& pipeline,
          ISrvNetworkService& network);

} // namespace BigTurretBossServerGameModule

} // namespace Qel::Lumo::Shared
