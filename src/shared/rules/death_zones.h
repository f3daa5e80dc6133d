#pragma once

#include "ecs_world/fwd.h"
#include "platform/math/vector.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {

struct DeathZoneComponent;
struct ServerGamePipeline;

/// Volumes of the map that kill the robots inside while they are active, from the start of the battle on.
namespace DeathZoneServerModule {

void Init(Contexts& contexts, ServerGamePipeline& pipeline);

}

/// A box includes its faces; a cylinder its top and bottom, but not its side.
bool IsInsideDeathZone(const DeathZoneComponent& zone, Vector3 position);

} // namespace Qel::Lumo::Shared
