/*
 * Compiles the table of one boss, found by a fixed id, and reads the compiled form back as a typed
 * progression. List names the fields for the generic balance parser, which does the reading; Parse
 * adds only the check of divisions against the known leagues.
 */
#include "meta_model/items/vezavid_boss.h"

#include "meta_model/items/abilities/balance_parser.h"

namespace Qel::Lumo::Meta::Model {

void VezavidBossValues::List(BalanceFields& fields) {
    fields("Name", Name, "name");
    fields("Divisions", Divisions, "division", "");
    fields("Health", Health, "health");
    fields("RegenerationHealthPerTick", RegenerationHealthPerTick, "regeneration_health_per_tick");
    fields("RegenerationHealthTickTime", RegenerationHealthTickTime, "regeneration_health_tick_time");
    fields("SegmentsCount", SegmentsCount, "segments_count");
    fields("ScoreForDamage", ScoreForDamage, "score_for_damage");
    fields("ScoreForKill", ScoreForKill, "score_for_kill");
    fields("ExplosionDamage", ExplosionDamage, "explosion_damage");
    fields("ExplosionRadius", ExplosionRadius, "explosion_radius");
}

Parsed<Blueprints> VezavidBossConfigParser::Parse(const GameConfig& raw, const Maybe<IdList>& divisionIds,
                                                  SpentBlueprintIds& outWasteBlueprints) {
    // Both tests sit inside the loop, so a level that names no divisions passes even when there
    // are no leagues. The presence test must come first, because the next line dereferences
    // `divisionIds`. Names match without regard to case.
    const auto checkDivisions = [&divisionIds](const VezavidBossValues& entry) {
        for (const std::string& division : entry.Divisions) {
            Ensure::That(divisionIds.HasValue(), "Vezavid boss config parse error: leagues config not set.");
            Ensure::That(std::ranges::any_of(*divisionIds, std::bind_front(Text::EqualsIgnoreCase, division)),
                         "Vezavid boss config parse error: division " + division + " not found.");
        }
    };
    const auto table = raw.Blueprints.FindById(VezavidBossConst::Id);
    const BalanceConfigParser<VezavidBossDto> parser{.checkMain = checkDivisions};
    // The optional table becomes a list of one or none, so a missing boss reaches the parser as an
    // empty list.
    return parser.Parse(raw, {table.begin(), table.end()}, outWasteBlueprints);
}

Maybe<VezavidBossDto> VezavidBossConfigParser::Load(const GameConfig& compiled) {
    return compiled.Blueprints.FindById(VezavidBossConst::Id).Map([](const Blueprint& boss) {
        return BundleCompanion::GetDto<VezavidBossDto>(boss);
    });
}

} // namespace Qel::Lumo::Meta::Model
