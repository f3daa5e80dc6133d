#pragma once

#include "meta_model/config/deferred_validation.h"

namespace Qel::Lumo::Meta::Model {

namespace CharacterDescriptionsParser {
/// Compiles the tables tagged "character", with their weapon slots, upgrades and unlock requirements.
Parsed<Blueprints> Parse(const GameConfig& source, DeferredValidation& deferredValidation);
} // namespace CharacterDescriptionsParser

namespace WeaponDescriptionParser {
/// Compiles the tables tagged "weapon", with their upgrades and unlock requirements.
Parsed<Blueprints> Build(const GameConfig& source, DeferredValidation& deferredValidation);
} // namespace WeaponDescriptionParser

namespace FactionAbilityDescriptionsParser {
/// One blueprint for each faction that has a perk table.
Parsed<Blueprints> Parse(const GameConfig& source);
} // namespace FactionAbilityDescriptionsParser

} // namespace Qel::Lumo::Meta::Model
