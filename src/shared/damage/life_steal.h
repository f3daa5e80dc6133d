#pragma once

#include "ecs_world/fwd.h"
#include "shared/foundation/identities.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Meta::Model {
struct LumoGameConfig;
}

namespace Qel::Lumo::Shared {

// A robot with life steal heals itself by a share of the damage that its weapons deal. A Survival perk keeps what goes
// beyond full health as extra health; a Destruction perk deals a share of each hit again after a delay, in place of the
// healing if it says so. The room attaches it to every weapon of such a robot and acts on each of their hits; the
// clients only show it.

struct ServerGamePipeline;

namespace LifeStealServerModule {

void Init(Contexts& contexts, const Model::LumoGameConfig& gameConfig, IEntityIdentityFactory& idFactory,
          ServerGamePipeline& pipeline);

}

namespace LifeStealServerAttachToWeaponSystem {

/// Gives the weapon one life-steal entity for each life-steal ability of its robot that covers it.
void AttachLifeSteal(ServerContext& context, const Model::LumoGameConfig& config, IEntityIdentityFactory& idFactory,
                     ServerEntity& weapon);

} // namespace LifeStealServerAttachToWeaponSystem

} // namespace Qel::Lumo::Shared
