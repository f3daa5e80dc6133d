/*
 * Compiles raw tables into the intermediate blueprints from which the descriptions are loaded. For
 * robots and weapons, ParseItems runs a column parser for the kind and then adds the shared parts:
 * upgrades, requirements, the unlock link and the original row. Faults are gathered in one list
 * while parsing goes on, so a single run can report several, and that list decides at the end
 * whether blueprints are returned. Checks that must wait for other tables are handed to the
 * deferred validation. Faction abilities take just the perks from the same progression parser.
 */
#include "meta_model/items/descriptions_parser.h"

#include "meta_model/config/bundle_companion.h"
#include "meta_model/config/parsed_row.h"
#include "meta_model/config/unlocks.h"
#include "meta_model/economy/keys.h"
#include "meta_model/economy/requirements_config.h"
#include "meta_model/items/descriptions.h"
#include "meta_model/items/upgrades_parser.h"

namespace Qel::Lumo::Meta::Model {
namespace {

using namespace ValidationHelpers;
using BundleCompanion::SetIfPresent;
using BundleValueCompanion::FromEnum;

const BundleKey RawSlotsKey{"slot"};

BundleSnapshot BuildWeaponSlotsBundle(const BlueprintsCollection& blueprints, const Blueprint& character,
                                      Errors& errors) {
    const auto rawSlots = character.TryGetAsBundleSnapshot(RawSlotsKey);
    if (!rawSlots) {
        // The fault is recorded and an empty bundle returned, so the rest of the character is
        // still parsed.
        errors.push_back({Source(character), Source(character),
                          Format("Blueprint without weapon slots configuration (blueprint_id={0})", character.Id())});
        return {};
    }
    const Bundle slots;
    for (int index = 0; index < CharacterDescription::MaxWeaponSlots; ++index) {
        // A missing index is treated like an empty row, and both are skipped below.
        const BundleSnapshot rawSlot = rawSlots->TryGetAsBundleSnapshot(index).GetOrElse({});
        if (rawSlot.Size() == 0) {
            continue;
        }
        ParsedRowColumnsSet columns(character, rawSlot, errors);
        // Opens the child bundle at `index`, so what is set on `slot` ends up in `slots`. The raw
        // index is kept even after a skipped row: rows 0 and 2 stay 0 and 2. CollectWeaponSlots
        // reads up to the first missing index, so slots should be filled from 0 on.
        const Bundle slot = slots / index;
        // The weapon must exist among the raw blueprints, but its id is all that is stored.
        slot.Set(
            Keys::WeaponSlotDefaultWeapon,
            columns.Take(
                ValidatedBlueprint(rawSlot, character, blueprints, Keys::WeaponSlotDefaultWeapon).Map(&Blueprint::Id)));
        slot.Set(Keys::WeaponSlotWeight, FromEnum(columns.Enum<WeaponWeight>(Keys::WeaponSlotWeight)));
        SetIfPresent(
            slot, Keys::WeaponSlotAbilityActivation,
            columns.EnumOpt<AbilityTriggerKind>(Keys::WeaponSlotAbilityActivation).Map(FromEnum<AbilityTriggerKind>));
    }
    return slots.CreateSnapshot();
}

// Builds a fresh bundle from the columns named here, so a new column must be added here to be
// compiled. ParseItems still keeps the whole raw row under a key of its own.
Bundle ParseCharacterColumns(const GameConfig& source, const Blueprint& raw, Errors& errors) {
    // The attribute's key names both the raw column and the compiled value, and Character asks for
    // its speed by that same key.
    const BundleKey& speedKey = MetaPredefinedAttributes::Character.MaxSpeed;
    ParsedRowColumnsSet columns(raw, raw, errors);
    const Bundle data;
    data.Set(Keys::Hp, columns.Int(Keys::Hp));
    data.Set(speedKey, columns.Float(speedKey));
    data.Set(Keys::AbilityId, columns.String(Keys::AbilityId));
    SetIfPresent(data, Keys::PassiveAbilityId, columns.StringOpt(Keys::PassiveAbilityId));
    SetIfPresent(data, Keys::Asset, columns.StringOpt(Keys::Asset));
    data.Set(Keys::WeaponSlots, BuildWeaponSlotsBundle(source.Blueprints, raw, errors));
    return data;
}

/// A weapon keeps its row as it stands, so a number written as a text would compile and then fail to load.
Bundle ParseWeaponColumns(const GameConfig&, const Blueprint& raw, Errors& errors) {
    ParsedRowColumnsSet columns(raw, raw, errors);
    // The result is dropped because the whole row is copied below; the call is there for its
    // check.
    columns.StringOpt(Keys::Asset);
    // These values are dropped too. A missing or non-integer number is reported here, before
    // WeaponDescription would read it with AsInt.
    for (const BundleKey& key : {Keys::Damage, Keys::Power}) {
        columns.Take(
            Required(ValidatedOpt<int>(raw, raw, key, &BundleValue::TryGetAsInt, "Value is not an integer"), raw, key));
    }
    const Bundle data(raw.Data());
    // Has to follow the copy, since it replaces the row's own weight with the enum form that
    // WeaponDescription reads.
    data.Set(Keys::WeaponSlotWeight, FromEnum(columns.Enum<WeaponWeight>(Keys::WeaponSlotWeight)));
    return data;
}

// `parseColumns` supplies what differs between the kinds, which is why both column parsers share
// one signature even though weapons ignore the config.
Parsed<Blueprints> ParseItems(const GameConfig& source, const Tag& tag,
                              Bundle (*parseColumns)(const GameConfig&, const Blueprint&, Errors&),
                              RewardThingCategory unlockCategory, DeferredValidation& deferredValidation) {
    const UpgradableItemProgressionParser progressions(source);
    Errors errors;
    Blueprints items;
    for (const Blueprint& raw : source.Blueprints.FindByTag(tag)) {
        const Bundle data = parseColumns(source, raw, errors);
        // On failure the errors move to the common list and a default takes the place of the
        // result, so the remaining steps still run for this row.
        SetIfPresent(data, Keys::Progression, StripErrorsOrDefault(progressions.Parse(raw.Id()), errors));
        const auto requirements =
            StripErrorsOrDefault(RequirementsConfig::ExtractFromRawConfig(raw.Data(), raw, deferredValidation), errors);
        if (!requirements.IsEmpty()) {
            RequirementsConfig::EnrichIntermediateConfig(data, requirements);
        }
        LinkUnlockLater(deferredValidation, unlockCategory, raw.Id(), requirements);
        // The raw row goes under a key of its own, where it cannot overwrite the parsed values.
        data.Set(Keys::OriginalData, raw.Data());
        // The snapshot is taken after the last write so that it holds all of them. The tags are
        // carried over because LoadDescriptions finds blueprints by tag.
        items.emplace_back(raw.Id(), data.CreateSnapshot(), raw.Tags());
    }
    return UnlessFailed(std::move(errors), std::move(items));
}

} // namespace

Parsed<Blueprints> CharacterDescriptionsParser::Parse(const GameConfig& source,
                                                      DeferredValidation& deferredValidation) {
    return ParseItems(source, CharacterDescription::Tag, ParseCharacterColumns, RewardThingCategory::CharacterUnlock,
                      deferredValidation);
}

Parsed<Blueprints> WeaponDescriptionParser::Build(const GameConfig& source, DeferredValidation& deferredValidation) {
    return ParseItems(source, WeaponDescription::Tag, ParseWeaponColumns, RewardThingCategory::WeaponUnlock,
                      deferredValidation);
}

Parsed<Blueprints> FactionAbilityDescriptionsParser::Parse(const GameConfig& source) {
    const UpgradableItemProgressionParser progressions(source);
    Errors errors;
    Blueprints abilities;
    for (const Faction faction : Faction::All) {
        const BlueprintId id = FactionAbilityDefinitions::Id(faction);
        // Nothing comes back both when there is no perk table and when parsing failed. Just the
        // second case leaves errors behind, so a faction without perks is not a fault.
        if (const auto perks = StripErrorsOrDefault(progressions.ParsePerks(id), errors)) {
            abilities.emplace_back(id, BundleSnapshot{{UpgradableItemDefinitions::Internal::PerkProgressions, *perks}},
                                   TagSet{FactionAbilityDefinitions::FactionAbilityTag});
        }
    }
    return UnlessFailed(std::move(errors), std::move(abilities));
}

} // namespace Qel::Lumo::Meta::Model
