/*
 * Carries the drop team setup of each faction through three forms: the raw table, the typed
 * DropTeamsConfig and the compiled blueprint, which is read back into the typed form at load. The
 * writer and the reader of the compiled form share the keys below and have to change together. A
 * predefined character's weapons are kept by slot position throughout, with empty entries for
 * empty slots. Weapon ids are checked later, once the compiled weapons are known. Every faction
 * needs a table, and its first slot must come with a character.
 */
#include "meta_model/items/drop_teams/drop_teams_config.h"

#include <algorithm>

#include "meta_model/config/bundle_companion.h"
#include "meta_model/config/parsed_row.h"
#include "meta_model/config/unlocks.h"
#include "meta_model/economy/requirements_config.h"
#include "meta_model/items/descriptions.h"

namespace Qel::Lumo::Meta::Model {
namespace {

using namespace ValidationHelpers;

// Serves both as the raw column name and as a key in the compiled form; the three keys after it
// occur just in the compiled form.
const BundleKey CharacterKey{"character"};
const BundleKey SlotsListKey{"slots"};
const BundleKey CharacterIdKey{"id"};
const BundleKey WeaponSlotsListKey{"weapon_slots"};

// The raw table and the compiled blueprint share this id, so the same lookup serves parsing and
// loading.
BlueprintId TableId(Faction faction) {
    return BlueprintId(Format("{0}_dropteam", faction));
}

void CheckWeaponLater(DeferredValidation& deferredValidation, const Blueprint& table, const BundleKey& key,
                      const BlueprintId& weaponId) {
    // Captures by value, because the check runs after the parsing functions have returned and
    // their references are gone.
    deferredValidation.Register([=](const DeferredValidationContext& context) {
        if (std::ranges::count(context.Weapons, weaponId, &Blueprint::Id) > 0) {
            return Errors();
        }
        return Errors{ErrorAt(table, key, "Unknown weapon: " + weaponId.Value())};
    });
}

Maybe<PlayerInitialDropTeamMember> ParseInitialCharacter(const Blueprint& table, ParsedRowColumnsSet& columns,
                                                         DeferredValidation& deferredValidation) {
    const auto characterId = columns.StringOpt(CharacterKey).Map(BlueprintId::ValueOf);
    std::vector<Maybe<BlueprintId>> weapons;
    // Columns count from 1 and positions from 0: `Weapon1` lands at position 0 and `Weapon10` at
    // 9. An empty column still adds an empty entry, without which later weapons would move to a
    // lower slot.
    for (int number = 1; number <= CharacterDescription::MaxWeaponSlots; ++number) {
        const BundleKey key = Format("Weapon{0}", number);
        if (const auto& weaponId = weapons.emplace_back(columns.StringOpt(key).Map(BlueprintId::ValueOf))) {
            CheckWeaponLater(deferredValidation, table, key, *weaponId);
        }
    }
    // Without a character the weapons read above are dropped, though their ids stay registered for
    // checking.
    return characterId.Map([&](const BlueprintId& id) { return PlayerInitialDropTeamMember{weapons, id}; });
}

Parsed<std::vector<DropTeamSlotDescription>> ParseSlots(const Blueprint& table, Faction faction,
                                                        DeferredValidation& deferredValidation) {
    Errors errors;
    std::vector<DropTeamSlotDescription> slots;
    for (const BundleSnapshot& row : table.DataList()) {
        ParsedRowColumnsSet columns(table, row, errors);
        const auto character = ParseInitialCharacter(table, columns, deferredValidation);
        const auto requirements =
            columns.Take(RequirementsConfig::ExtractFromRawConfig(row, table, deferredValidation));
        // A slot that has to be unlocked may not start with a character in it. Rows with failed
        // columns are passed over, since their requirements may be a mere default.
        if (!columns.Failed() && character && !requirements.IsEmpty()) {
            errors.push_back(
                ErrorAt(table, CharacterKey, "Predefined character specified in slot with unlock requirements"));
        }
        // Must run before the slot is appended: `slots.size()` is then the zero-based index of
        // this row, so the first row's id ends in `_0` and the second's in `_1`.
        LinkUnlockLater(deferredValidation, RewardThingCategory::DropTeamSlotUnlock,
                        BlueprintId(Format("{0}_{1}", faction, slots.size())), requirements);
        slots.emplace_back(requirements, character);
    }
    if (slots.empty()) {
        return Error{Source(table), {}, "There are no dropteam slots"};
    }
    // Asked only when there are no other errors, as a faulty first row could lack its character
    // for that reason alone. Together with the check in the loop, this ensures that the first slot
    // is filled and has no unlock requirements.
    if (errors.empty() && !slots.front().PredefinedCharacter) {
        return ErrorAt(table, CharacterKey, "There is no predefined character in the first dropteam slot");
    }
    return UnlessFailed(std::move(errors), std::move(slots));
}

// Leaves out whatever is empty, and the reader takes an absent key to mean no character or no
// weapon.
void WriteSlot(const Bundle& data, const DropTeamSlotDescription& slot) {
    if (!slot.Requirements().IsEmpty()) {
        RequirementsConfig::EnrichIntermediateConfig(data, slot.Requirements());
    }
    if (const auto& character = slot.PredefinedCharacter) {
        (data / CharacterKey).Set(CharacterIdKey, character->CharacterId);
        const Bundle weapons = data / CharacterKey / WeaponSlotsListKey;
        for (int index = 0; index < std::ssize(character->Weapons); ++index) {
            // Writes under the weapon's own position, so gaps survive: weapons at 0 and 2 are
            // stored under 0 and 2.
            BundleCompanion::SetIfPresent(weapons, index, character->Weapons[index]);
        }
    }
}

PlayerInitialDropTeamMember CharacterFrom(const BundleSnapshot& data) {
    PlayerInitialDropTeamMember character{.CharacterId = data[CharacterIdKey].AsBlueprintId()};
    // Asks for every possible position, not just the stored ones. The list gets ten entries, as it
    // had after parsing, with empty ones where nothing was written.
    for (int index = 0; index < CharacterDescription::MaxWeaponSlots; ++index) {
        character.Weapons.push_back((data / WeaponSlotsListKey).TryGetAsBlueprintId(index));
    }
    return character;
}

} // namespace

// Nothing is returned for an index past the end, and equally for a slot whose entry is empty.
Maybe<BlueprintId> PlayerInitialDropTeamMember::FindWeaponAtSlot(SlotNumber slotNumber) const {
    return slotNumber.Index() < std::ssize(Weapons) ? Weapons[slotNumber.Index()] : std::nullopt;
}

Parsed<DropTeamsConfig> DropTeamsConfigFromRaw::Parse(const GameConfig& rawGameConfig,
                                                      DeferredValidation& deferredValidation) {
    Errors errors;
    DropTeamsConfig config;
    for (const Faction faction : Faction::All) {
        if (const Blueprint* table = rawGameConfig.Blueprints.TryGetById(TableId(faction))) {
            // A faction whose slots failed gets an empty list here, which lets the loop go on to
            // report faults in the other tables.
            config.FactionSlots.Add(faction,
                                    StripErrorsOrDefault(ParseSlots(*table, faction, deferredValidation), errors));
        } else {
            errors.push_back({.Message = Format("Missed dropteam configuration for {0} faction", faction)});
        }
    }
    return UnlessFailed(std::move(errors), std::move(config));
}

Blueprints DropTeamsConfigToIntermediate::Transform(const DropTeamsConfig& dropTeamsConfig) {
    Blueprints blueprints;
    for (const auto& [faction, slots] : dropTeamsConfig.FactionSlots) {
        const Bundle data;
        const Bundle list = data / SlotsListKey;
        for (const DropTeamSlotDescription& slot : slots) {
            // The current size of the list serves as the next index: with two slots written, the
            // next goes to 2. This keeps the order of the raw rows.
            WriteSlot(list / list.Size(), slot);
        }
        // Needs no tags, because the loader fetches these blueprints by id.
        blueprints.emplace_back(TableId(faction), data.CreateSnapshot(), Tags::Empty);
    }
    return blueprints;
}

DropTeamsConfig DropTeamsConfigFromIntermediate::Transform(const GameConfig& intermediateConfig) {
    DropTeamsConfig config;
    for (const Faction faction : Faction::All) {
        // Fetched as required, not tried as in parsing, where a missing table has already been
        // reported as an error.
        const Blueprint& blueprint = intermediateConfig.Blueprints.GetById(TableId(faction));
        const BundleSnapshot list = blueprint / SlotsListKey;
        auto& slots = config.FactionSlots[faction];
        for (int index = 0; index < list.Size(); ++index) {
            const BundleSnapshot slot = list / index;
            slots.emplace_back(RequirementsConfig::ExtractFromEnrichedIntermediateConfig(blueprint, slot),
                               slot.TryGetAsBundleSnapshot(CharacterKey).Map(CharacterFrom));
        }
    }
    return config;
}

} // namespace Qel::Lumo::Meta::Model
