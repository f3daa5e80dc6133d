/*
 * Compiles the ability tables into blueprints and turns compiled blueprints back into
 * descriptions. ParseAbilities runs the parsers in turn, and each goes through ParseWith, which
 * hands the balance parser a common tag and the kind's name. LoadAbilities finds abilities by that
 * tag, and CreateAbilityDescription gets the kind from the stored name. Changing either mark on
 * one side alone breaks the other.
 */
#include "meta_model/items/abilities/ability_description.h"

#include "meta_model/config/collections.h"
#include "meta_model/items/abilities/balance_parser.h"
#include "meta_model/items/abilities/combat_abilities.h"
#include "meta_model/items/abilities/drop_item_abilities.h"
#include "meta_model/items/abilities/life_steal.h"
#include "meta_model/items/abilities/movement_abilities.h"

namespace Qel::Lumo::Meta::Model {
namespace {

using ParserContext = AbilitiesConfigParserContext;

// Callers supply only the checks of their kind; the extra data and tag are overwritten here. The
// lower-case name serves twice: as the tag that selects the source tables and as the value stored
// with the result.
template <class TAbility>
Parsed<Blueprints> ParseWith(const ParserContext& context, BalanceConfigParser<typename TAbility::Dto> parser) {
    const std::string name = TAbility::Kind.Name();
    parser.extraData = {{AbilityConst::AbilityKind, name}};
    parser.extraTag = AbilityConst::AbilityTag;
    return parser.Parse(context.Config, context.Config.Blueprints.FindByTag(Tag(name)), context.OutWasteBlueprints);
}

template <class TAbility>
Parsed<Blueprints> ParseKind(const ParserContext& context) {
    return ParseWith<TAbility>(context, {});
}

// Passes on an empty list. Ids are compared with those of the weapons in the context, so the
// weapons must be collected before abilities are parsed.
void EnsureThatWeaponExists(const ParserContext& context, const IdList& weapons) {
    for (const std::string& weapon : weapons) {
        const BlueprintId id(weapon);
        Ensure::That(std::ranges::count(context.Weapons, id, &Blueprint::Id) > 0,
                     Format("Required weapon not found (weapon_id={0})", id));
    }
}

// A perk row may leave its weapons out, which is checked as an empty list and passes.
Parsed<Blueprints> ParseTurret(const ParserContext& context) {
    return ParseWith<TurretAbility>(
        context,
        {
            .checkMain = [&](const auto& entry) { EnsureThatWeaponExists(context, entry.Weapons); },
            .checkPerk = [&](const auto& entry) { EnsureThatWeaponExists(context, entry.Weapons.GetOrElse({})); },
        });
}

// The specialization decides which optional columns a perk row must fill, which the column types
// alone cannot express.
void ValidateSpecialization(const LifeStealPerkValues& entry) {
    // Present and not negative: 0 passes, while an absent value or -1 does not.
    const auto isGiven = [](Maybe<float> amount) { return amount && *amount >= 0; };
    if (entry.Specialization == LifeStealSpecialization::Survival) {
        // Hit points are optional here: an absent value counts as 0 and passes, -1 does not.
        Ensure::That(entry.AdditionalHitPoints.GetOrElse(0) >= 0,
                     "LifeSteal: Survival specialization has negative hit points");
        return;
    }
    // Survival has returned already, so a value other than Destruction is refused before the
    // Destruction columns are looked at.
    Ensure::That(entry.Specialization == LifeStealSpecialization::Destruction,
                 Format("Unexpected specialization: '{0}'", entry.Specialization));
    Ensure::That(isGiven(entry.AdditionalDamagePercent),
                 "LifeSteal: Destruction specialization has no additional damage percent or it negative");
    Ensure::That(isGiven(entry.AdditionalDamageDelay),
                 "LifeSteal: Destruction specialization has no additional damage delay or it negative");
    // Only presence matters; the value itself is not looked at.
    Ensure::That(entry.DisableLifeSteal.HasValue(),
                 "LifeSteal: Destruction specialization has no disable life attribute");
}

Parsed<Blueprints> ParseLifeSteal(const ParserContext& context) {
    return ParseWith<LifeStealAbility>(context, {.checkPerk = ValidateSpecialization});
}

// ParseAbilities compiles just the kinds listed here, so a new kind with tables needs an entry.
// WeaponLike has none because it has no table.
constexpr Parsed<Blueprints> (*Parsers[])(const ParserContext&) = {
    ParseKind<ActivatedEnergyShield>,
    ParseKind<LeaperJump>,
    ParseTurret,
    ParseKind<InvisibilityAbility>,
    ParseKind<DaruviAbility>,
    ParseKind<TransportMode>,
    ParseKind<Jump>,
    ParseKind<UltraShield>,
    ParseKind<Hank>,
    ParseKind<WallShieldAbility>,
    ParseLifeSteal,
    ParseKind<HealingStationAbility>,
};

} // namespace

Parsed<Blueprints> AbilitiesConfigParserModule::ParseAbilities(const AbilitiesConfigParserContext& context) {
    Errors errors;
    Blueprints abilities;
    for (const auto parse : Parsers) {
        // A kind with errors does not end the loop, so one run collects the errors of the other
        // kinds too.
        CollectionCompanion::CopyTo(ValidationHelpers::StripErrorsOrDefault(parse(context), errors), abilities);
    }
    // An error in one kind withholds the abilities of all kinds.
    return UnlessFailed(std::move(errors), std::move(abilities));
}

AbilityDescription AbilitiesConfigLoadModule::CreateAbilityDescription(const Blueprint& abilityBlueprint) {
    // The stored name is in lower case, which works because GetByName ignores case. An unknown
    // name throws KeyNotFoundException.
    return {AbilityKind::GetByName(abilityBlueprint[AbilityConst::AbilityKind].AsString()), abilityBlueprint};
}

AbilitiesCollection AbilitiesConfigLoadModule::LoadAbilities(const GameConfig& config) {
    AbilitiesCollection abilities;
    for (const Blueprint& blueprint : config.Blueprints.FindByTag(AbilityConst::AbilityTag)) {
        abilities.Descriptions.Add(blueprint.Id(), CreateAbilityDescription(blueprint));
    }
    return abilities;
}

} // namespace Qel::Lumo::Meta::Model
