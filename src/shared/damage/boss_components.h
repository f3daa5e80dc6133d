#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/enum_names.h"
#include "base/handle.h"
#include "platform/math/vector.h"
#include "shared/foundation/identities.h"
#include "shared/foundation/team.h"
#include "shared/wire/wire_fwd.h"

namespace Qel::Lumo::Shared {

class IBigTurretBossSettings;
class IBossActivation;
class IBossDeathCleanUp;
class ITargetedByBossView;
class IWarningZone;

/// Whether the boss has noticed anybody.
enum class BigTurretBossState : std::uint8_t { Sleep, Active };
QEL_ENUM_NAMES(BigTurretBossState, Sleep, Active);

/// Marks the turret boss, with its templates, place, health and rewards.
struct BigTurretBossComponent {
    std::string modelAssetName;
    std::string aiAssetName;
    Vector3 initialPosition;
    Vector3 initialDirection;
    std::uint32_t hitPoints = 0;
    float hitPointsRegenerateTickTime = 0;
    std::uint32_t hitPointsRegeneratePerTick = 0;
    std::uint32_t regenerationSegments = 0;
    std::uint32_t scoreForDamage = 0;
    std::uint32_t scoreForKill = 0;
    std::string name;

    void DescribeWire(WireLayout& wire);
};

/// The boss's alertness, as the client that runs it decides.
struct BigTurretBossStateComponent {
    BigTurretBossState value{};

    void DescribeWire(WireLayout& wire);
};

/// The boss is awake.
struct BossActiveComponent {};

/// The scene's part in waking the boss.
struct BossActivationComponent {
    Handle<IBossActivation> bossActivation;
};

/// The map object that tells when the boss wakes.
struct BossActivationDescriptionComponent {
    Handle<IBossActivation> bossActivation;
};

/// The battle time, in seconds, at which the boss wakes.
struct BossActivationSettingsComponent {
    float activationTime = 0;

    void DescribeWire(WireLayout& wire);
};

/// Is told when the boss wakes.
struct BossActivationClientComponent {
    Handle<IBossActivation> bossActivationHandler;
};

/// For each health segment, lowest first, the id of the team that emptied it.
struct BossDamageRewardStateComponent {
    std::vector<int> teamSegmentOwnership;

    void DescribeWire(WireLayout& wire);
};

/// How the boss dies. Only the name travels.
struct BossDeathSequenceSettingsComponent {
    std::string id;
    Handle<IBigTurretBossSettings> settings;

    void DescribeWire(WireLayout& wire);
};

/// The battle time of the boss's death, and the name of its death sequence.
struct BossDeathStateServerComponent {
    float timeOfDeath = 0;
    std::string settingsId;

    void DescribeWire(WireLayout& wire);
};

/// Where this client is in the death sequence.
struct BossDeathClientStateComponent {
    enum class State { Initial, PreparingToExplode, Exploded };

    State state{};
};

/// Something to put away when the boss dies.
struct BossDeathCleanUpComponent {
    Handle<IBossDeathCleanUp> handler;
};

/// The boss warns those it aims at.
struct BossTargetingEnabledComponent {};

/// The boss aims at the entity.
struct TargetedByBossComponent {};

/// Shows that warning.
struct TargetedByBossViewComponent {
    Handle<ITargetedByBossView> view;
};

/// An area in which the HUD warns of the boss.
struct WarningZoneComponent {
    Handle<IWarningZone> zone;
};

/// Within how many metres the boss's health bar is shown.
struct BossHealthHudSettingsComponent {
    float hudShowDistance = 0;
};

/// The boss's health bar is shown.
struct BossHudVisibleComponent {};

/// A team was rewarded for damaging the boss.
struct BossDamagedRewardEventComponent {
    Team team;
};

/// The boss was killed.
struct BossDefeatedEventComponent {
    RukActorId killerActor;
};

} // namespace Qel::Lumo::Shared
