/*
 * Numbers the local player's shots and sightings by upload period and gathers the hits to report.
 * ResetShotFrame only raises flags on an actor; the next read of each number sees its flag,
 * advances the number and lowers the flag. GetCurrentShotFrame chooses between this live number
 * and the history that a replayed weapon carries.
 */
#include "shared/targeting/shooting_manager.h"

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "shared/bots/ai_components.h"
#include "shared/damage/hit_components.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/foundation/log.h"
#include "shared/foundation/lumo_exception.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Shared::ShootingManager {
namespace {

const Logger Log("ShootingManager");

ClientEntity& LocalActor(Contexts& contexts) {
    ClientEntity* actor = contexts.client().FindActor(contexts.client().localPlayer().Id);
    if (actor == nullptr) {
        throw LumoException("The local player has no actor.");
    }
    return *actor;
}

// Takes the first entry whose shot number reaches the weapon's count, which relies on entries in
// rising order. With shot 3 in frame 7 and shot 6 in frame 8, a count of 5 gives frame 8.
std::uint32_t FindShotFrameInHistory(const ClientEntity& weapon) {
    if (!weapon.hasShootFrameHistory() || weapon.shootFrameHistory().history.empty()) {
        Log.Error("Unexpected length of shot frames history (history_length=0)");
        return 0;
    }
    const auto& history = weapon.shootFrameHistory().history;
    for (const auto& [frame, shotNumber] : history) {
        if (shotNumber >= weapon.shotsCount().value) {
            return frame;
        }
    }
    // The count is beyond the newest entry, so the shot is placed in the frame after it.
    const std::uint32_t future = history.back().Frame + 1;

    Log.Error("Future shoot frame resolved: {0}", future);
    return future;
}

} // namespace

std::uint32_t GetLocalPlayerShootFrame(Contexts& contexts) {
    ClientEntity& actor = LocalActor(contexts);
    // Until the first reset is read, the start value is worked out anew and not stored. Actor 3
    // starts at 150000 and stores 150001 after its first reset.
    std::uint32_t frame = actor.hasShootFrame()
                              ? actor.shootFrame().value
                              : static_cast<std::uint32_t>(actor.actor().ActorId.Value()) * ActorFrameSpaceOffset;
    if (actor.isShootReset()) {
        actor.ReplaceShootFrame({++frame});
        actor.isShootReset(false);
    }
    return frame;
}

std::uint32_t GetLocalPlayerShootBeholderFrame(Contexts& contexts) {
    ClientEntity& actor = LocalActor(contexts);
    // Starts at 0 for each actor, without the offset that shot frames have.
    std::uint32_t frame = actor.hasShootBeholderFrame() ? actor.shootBeholderFrame().value : 0;
    if (actor.isShootBeholderFrameReset()) {
        actor.ReplaceShootBeholderFrame({++frame});
        actor.isShootBeholderFrameReset(false);
    }
    return frame;
}

// Several resets without a read between them advance a number only once. An actor that is not
// found is passed over.
void ResetShotFrame(Contexts& contexts, RukActorId playerActorId) {
    if (ClientEntity* actor = contexts.client().FindActor(playerActorId)) {
        actor->isShootReset(true);
        actor->isShootBeholderFrameReset(true);
    }
}

std::uint32_t GetCurrentShotFrame(Contexts& contexts, const ClientEntity& weapon) {
    const RukActorId localId = contexts.client().localPlayer().Id;
    const ServerEntity* owner = contexts.server().FindActor(weapon.ownerId().Value);
    // A robot whose AI brain names the local player as owner counts as local too, so its shots
    // share the player's frame.
    if (weapon.ownerId().Value == localId ||
        (owner != nullptr && owner->hasAiBrain() && owner->aiBrain().ownerId == localId)) {
        return GetLocalPlayerShootFrame(contexts);
    }
    // Without an owner on the server side the history is not searched, and the frame is 0.
    return owner != nullptr ? FindShotFrameInHistory(weapon) : 0;
}

void RegisterHitToVictim(Contexts& contexts, const ClientHitKey& key, std::uint32_t damage) {
    auto& entry = EntityUtils::GetOrAdd<HitsAccumulatorComponent>(LocalActor(contexts)).hits[key];
    ++entry.count;
    // Added in 64 bits and capped, so the total cannot overflow: 2147483000 + 1000 is stored as
    // 2147483647.
    entry.damage =
        static_cast<int>(std::min<std::int64_t>(std::int64_t{entry.damage} + damage, std::numeric_limits<int>::max()));
}

} // namespace Qel::Lumo::Shared::ShootingManager
