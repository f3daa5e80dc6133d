#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/vector.h"
#include "shared/namespaces.h"
#include "shared/wire/wire_fwd.h"

namespace Qel::Lumo::Shared {

/// How an ability deploys its item: the item's health and life, and how far ahead it may be placed.
struct DropItemAbilityComponent {
    std::uint32_t hitPoints = 0;
    bool canBeAttackedByAlly = false;
    float spawnDelay = 0;
    std::string assetName;
    float lifeTime = 0;
    float forwardDist = 0;
    float minForwardDist = 0;
    float maxHeight = 0;
    float downDist = 0;

    void DescribeWire(WireLayout& wire);
};

/// Marks a deployed item, with the name of its template.
struct DropItemComponent {
    std::string assetName;

    void DescribeWire(WireLayout& wire);
};

/// The place that the player chose with the guideline.
struct DropItemSpawnPositionComponent {
    Vector3 position;
    Vector3 direction;
};

/// The item of a generic drop ability.
struct ItemSpawnerComponent {
    std::string assetName;
    std::uint32_t hitPoints = 0;
    float lifeTime = 0;
    bool canBeAttackedByAlly = false;
    float spawnDelay = 0;

    void DescribeWire(WireLayout& wire);
};

/// A generic item to deploy, and where; `spawnDelay` is negative once it is there.
struct DropItemAbilityActivationParametersComponent {
    std::string assetName;
    std::uint32_t hitPoints = 0;
    float lifeTime = 0;
    Vector3 position;
    Vector3 direction;
    bool canBeAttackedByAlly = false;
    float spawnDelay = 0;

    void DescribeWire(WireLayout& wire);
};

/// How a deployed wall treats its own team.
struct WallShieldAbilityComponent {
    bool isAllyObstacle = false;
    bool canShootThroughAllyObstacle = false;

    void DescribeWire(WireLayout& wire);
};

/// Where to deploy a wall.
struct DropItemWallShieldAbilityActivationParametersComponent {
    Vector3 position;
    Vector3 direction;

    void DescribeWire(WireLayout& wire);
};

/// A template's wall settings, bit-packed.
struct DropItemWallShieldAbilitySettingsComponent {
    std::vector<std::uint8_t> settingsBuffer;

    void DescribeWire(WireLayout& wire);
};

/// The weapons of a deployed turret, by slot.
struct TurretAbilityComponent {
    std::vector<std::string> weapons;

    void DescribeWire(WireLayout& wire);
};

/// Marks a deployed turret, with the name of its template.
struct TurretComponent {
    std::string assetName;

    void DescribeWire(WireLayout& wire);
};

/// Where to deploy a turret.
struct DropItemTurretAbilityActivationParametersComponent {
    Vector3 position;
    Vector3 direction;

    void DescribeWire(WireLayout& wire);
};

/// How much, how often and how far an ability's station heals.
struct HealingStationAbilityComponent {
    int poolAmount = 0;
    int healingPerTickAmount = 0;
    float healingTickInterval = 0;
    float zoneRadius = 0;
    float zoneHeight = 0;

    void DescribeWire(WireLayout& wire);
};

/// Marks a deployed healing station, with its settings.
struct HealingStationComponent {
    std::string assetName;
    std::uint32_t poolAmount = 0;
    std::uint32_t healingPerTickAmount = 0;
    float healingTickInterval = 0;
    float zoneRadius = 0;
    float zoneHeight = 0;

    void DescribeWire(WireLayout& wire);
};

/// The healing settings that a template gives.
struct HealingStationSpawnerComponent {
    std::uint32_t poolAmount = 0;
    std::uint32_t healingPerTickAmount = 0;
    float healingTickInterval = 0;
    float zoneRadius = 0;
    float zoneHeight = 0;

    void DescribeWire(WireLayout& wire);
};

/// The ids of the entities that a station heals, ascending.
struct HealingStationTargetListComponent {
    std::vector<std::uint32_t> targetList;

    void DescribeWire(WireLayout& wire);
};

/// Where to deploy a healing station.
struct DropItemHealingStationAbilityActivationParametersComponent {
    Vector3 position;
    Vector3 direction;

    void DescribeWire(WireLayout& wire);
};

/// A template's healing station settings, bit-packed.
struct DropItemHealingStationAbilitySettingsComponent {
    std::vector<std::uint8_t> settingsBuffer;

    void DescribeWire(WireLayout& wire);
};

} // namespace Qel::Lumo::Shared
