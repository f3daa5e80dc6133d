#pragma once

#include <string>

#include "meta_model/config/parsed.h"
#include "meta_model/items/abilities/balance.h"

namespace Qel::Lumo::Meta::Model {

/// One level of the turret boss.
struct VezavidBossValues {
    std::string Name;
    /// The league divisions whose rooms meet this level.
    IdList Divisions;
    int Health = 0;
    int RegenerationHealthPerTick = 0;
    float RegenerationHealthTickTime = 0;
    /// The teams are rewarded for each segment of health that they take.
    int SegmentsCount = 0;
    int ScoreForDamage = 0;
    int ScoreForKill = 0;
    int ExplosionDamage = 0;
    float ExplosionRadius = 0;

    void List(BalanceFields& fields);
};

/// The boss's perk rows hold no values.
struct VezavidBossPerkValues {
    void List(BalanceFields&) {}
};

using VezavidBossDto = BalanceProgression<VezavidBossValues, VezavidBossPerkValues>;

namespace VezavidBossConst {
inline const BlueprintId Id{"VezavidBoss"};
}

namespace VezavidBossConfigParser {

/// The compiled boss, if it has a table. `divisionIds` is absent without leagues. An unknown division throws.
Parsed<Blueprints> Parse(const GameConfig& raw, const Maybe<IdList>& divisionIds,
                         SpentBlueprintIds& outWasteBlueprints);
Maybe<VezavidBossDto> Load(const GameConfig& compiled);

} // namespace VezavidBossConfigParser

} // namespace Qel::Lumo::Meta::Model
