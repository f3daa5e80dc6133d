#pragma once

#include <cstdint>

#include "ecs_world/fwd.h"
#include "shared/foundation/identities.h"

namespace Qel::Lumo::Shared {

struct ClientHitKey;

/// The numbers that tell hits apart, and the local player's report of them. The shot frame says in which period between
/// two uploads a shot was fired, the beholder frame in which one a hit was seen.
namespace ShootingManager {

/// Each actor's shot frames count up from its id times this.
inline constexpr std::uint32_t ActorFrameSpaceOffset = 50'000;

// Each advances at its first read after an upload.
std::uint32_t GetLocalPlayerShootFrame(Contexts& contexts);
std::uint32_t GetLocalPlayerShootBeholderFrame(Contexts& contexts);

/// Called after each upload.
void ResetShotFrame(Contexts& contexts, RukActorId playerActorId);

/// For the shot that the weapon has just counted. A replayed one gets the frame that its own client gave it.
std::uint32_t GetCurrentShotFrame(Contexts& contexts, const ClientEntity& weapon);

/// Hits under one key fold into one entry of the report.
void RegisterHitToVictim(Contexts& contexts, const ClientHitKey& key, std::uint32_t damage);

} // namespace ShootingManager

} // namespace Qel::Lumo::Shared
