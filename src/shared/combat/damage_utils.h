#pragma once

// Combat: damage types, where damage comes from, how it is dealt and taken, area damage and kills.

#include <cstdint>

#include "ecs_world/fwd.h"
#include "shared/combat/damage_source_info.h"
#include "shared/combat/damage_types.h"
#include "shared/netcode/gameplay_messages.h"
#include "shared/netcode/message_handlers.h"

namespace Qel::Lumo::Shared {

/// Which absorber takes damage first: the highest.
namespace DamageAbsorbersPriority {

inline constexpr int EnergyShield = 2000;
inline constexpr int PassiveShield = 1000;
inline constexpr int TempExtraHealth = 500;
inline constexpr int ExtraHealth = 400;

/// Such an absorber is shown as more health, not as a shield.
constexpr bool IsAdditionalHealth(int priority) {
    return priority == TempExtraHealth || priority == ExtraHealth;
}

} // namespace DamageAbsorbersPriority

/// Damage to be dealt.
struct DamageRequest {
    RukActorId sourceActorId;
    RukEntityId sourceId;
    RukEntityId targetId;
    DamageKind damageKind{};
    bool isEffect = false;
    std::uint32_t hitsCount = 0;
    std::uint32_t damageAmount = 0;
    /// Worked out from the source when absent.
    Maybe<DamageSourceInfo> sourceInfo;
};

/// Every point of damage that the server deals goes through here.
namespace DamageUtils {

/// Scales the damage, lets the target's active absorbers take what they can and takes the rest from its health, with a
/// `DamageDoneEvent` for each portion. At no health the target dies. Returns what was taken in all, which is nothing
/// outside the battle state.
std::uint32_t DoDamage(Contexts& contexts, DamageRequest damage);

/// The strongest increase times the strongest reduction; neither kind stacks.
float GetDamageFactor(const Contexts& contexts, RukEntityId targetId);

} // namespace DamageUtils

namespace DamageAbsorberUtils {

struct HitPoints {
    std::uint32_t current = 0;
    std::uint32_t max = 0;
};

bool HasActiveDamageAbsorbers(const ServerContext& server, RukEntityId entityId);

/// Of the first absorber only. Absent when that is off, empty or the robot's own energy shield.
Maybe<HitPoints> GetTopActiveDamageAbsorberHitPoints(const ServerContext& server, RukEntityId entityId);

} // namespace DamageAbsorberUtils

/// Lets the client that runs a bot make it invulnerable, and vulnerable again.
class ProcessSetInvulnerableCommandSystem final : public ServerNetworkMessageHandlerBase<SetInvulnerableCommand> {
public:
    explicit ProcessSetInvulnerableCommandSystem(Contexts& contexts)
        : ServerNetworkMessageHandlerBase(contexts), _contexts(contexts) {}

private:
    void Handle(const PlayerId& playerId, const std::shared_ptr<INetworkPeer>& peer,
                const SetInvulnerableCommand& message) override;

    Contexts& _contexts;
};

/// Lets the client that runs a robot hide it, and show it again.
class ProcessSetInvisibleCommandSystem final : public ServerNetworkMessageHandlerBase<SetInvisibleCommand> {
public:
    explicit ProcessSetInvisibleCommandSystem(Contexts& contexts)
        : ServerNetworkMessageHandlerBase(contexts), _contexts(contexts) {}

private:
    void Handle(const PlayerId& playerId, const std::shared_ptr<INetworkPeer>& peer,
                const SetInvisibleCommand& message) override;

    Contexts& _contexts;
};

} // namespace Qel::Lumo::Shared
