#pragma once

#include <functional>

#include "meta_model/config/parsed.h"
#include "meta_model/items/abilities/ability_kind.h"

namespace Qel::Lumo::Meta::Model {

namespace AbilityConst {

/// On every compiled ability.
inline const Tag AbilityTag{"ability"};
/// Holds the name of a compiled ability's kind.
inline const BundleKey AbilityKind{"ability_kind"};

} // namespace AbilityConst

/// One configured ability.
struct AbilityDescription {
    Model::AbilityKind AbilityKind;
    Blueprint AbilityBlueprint;

    /// Its balance, through its kind's reader: `description.Get(Jump::Progression)`.
    auto Get(auto&& progressionReader) const { return std::invoke(progressionReader, *this); }
};

/// The configured abilities by id.
struct AbilitiesCollection {
    OrderedMap<BlueprintId, AbilityDescription> Descriptions;

    Maybe<AbilityDescription> FindAbility(const BlueprintId& abilityId) const {
        return FindBy(Descriptions, abilityId);
    }
};

/// What the parser of every ability kind is given.
struct AbilitiesConfigParserContext {
    const GameConfig& Config;
    const Blueprints& Weapons;
    SpentBlueprintIds& OutWasteBlueprints;
};

namespace AbilitiesConfigParserModule {
/// Compiles the tables of all kinds. A kind's main tables carry its name as a tag.
Parsed<Blueprints> ParseAbilities(const AbilitiesConfigParserContext& context);
} // namespace AbilitiesConfigParserModule

namespace AbilitiesConfigLoadModule {
AbilityDescription CreateAbilityDescription(const Blueprint& abilityBlueprint);
AbilitiesCollection LoadAbilities(const GameConfig& config);
} // namespace AbilitiesConfigLoadModule

} // namespace Qel::Lumo::Meta::Model
