/*
 * Turns compiled blueprints into the typed descriptions of robots, weapons and faction abilities.
 * Robots and weapons are found by tag, and each blueprint becomes one shared, constant
 * description. The base constructor reads what both kinds share, such as upgrades, requirements
 * and prices, before the derived one reads its own keys. A robot's slots are read as one list and
 * then split by weight, and the slot lookups work on the two halves. Faction abilities are found
 * by an id made from the faction's name.
 */
#include "meta_model/items/descriptions.h"

#include "meta_model/config/bundle_companion.h"
#include "meta_model/economy/keys.h"
#include "meta_model/economy/requirements_config.h"

namespace Qel::Lumo::Meta::Model {
namespace {

/// Slots after a gap are not read.
std::vector<CharacterWeaponSlot> CollectWeaponSlots(const Blueprint& character) {
    // A blueprint without this key yields an empty snapshot, and so a robot without slots.
    const BundleSnapshot stored = character.TryGetAsBundleSnapshot(Keys::WeaponSlots).GetOrElse({});
    std::vector<CharacterWeaponSlot> slots;
    // With entries 0, 1 and 3 stored, the loop ends at 2 and returns two slots.
    for (int index = 0; index < CharacterDescription::MaxWeaponSlots && stored.Contains(index); ++index) {
        const BundleSnapshot slot = stored / index;
        // `Number` keeps the stored index after the slots are split by weight, and Character uses
        // it as the key into its weapon bundle. The ability trigger is read as optional, since the
        // parser writes it only when the column is filled.
        slots.push_back({
            .Number = SlotNumber::FromIndex(index),
            .Weight = BundleValueCompanion::AsEnum<WeaponWeight>(slot[Keys::WeaponSlotWeight]),
            .AbilityTrigger =
                BundleValueProviderCompanion::FindAsEnum<AbilityTriggerKind>(slot, Keys::WeaponSlotAbilityActivation),
            .DefaultWeaponId = slot[Keys::WeaponSlotDefaultWeapon].AsBlueprintId(),
        });
    }
    return slots;
}

// A position past the end gives nothing, so the lookups below need no range check of their own.
Maybe<CharacterWeaponSlot> SlotAt(const std::vector<CharacterWeaponSlot>& slots, std::size_t position) {
    return position < slots.size() ? Some(slots[position]) : std::nullopt;
}

template <class TDescription>
DescriptionsById<TDescription> LoadDescriptions(const GameConfig& source) {
    DescriptionsById<TDescription> descriptions;
    for (const Blueprint& blueprint : source.Blueprints.FindByTag(TDescription::Tag)) {
        descriptions.Add(blueprint.Id(), std::make_shared<const TDescription>(blueprint));
    }
    return descriptions;
}

} // namespace

ItemDescription::ItemDescription(const Blueprint& blueprint, ProgressionType progressionType)
    : UpgradableItemDescriptionTrait{.Base = blueprint}, Id(blueprint.Id()), Faction(Faction::Of(blueprint)),
      AssetRemap(blueprint.FindAsString(Keys::Asset).Map(Text::ToLower)), Hidden(blueprint.HasTag(Tags::Hidden)),
      _requirements(RequirementsConfig::ExtractFromEnrichedIntermediateConfig(blueprint, blueprint.Data())) {
    // Upgrades are loaded for a given faction, so this test has to precede the dereference.
    if (Faction) {
        Progression = UpgradableItemDescription::From(blueprint, *Faction, progressionType);
    }
    // Copies just the price entries, keyed by currency. Requirements of other kinds stay reachable
    // through Requirements().
    for (const Requirement& requirement : _requirements.Entries) {
        if (const auto* price = std::get_if<PriceRequirement>(&requirement)) {
            Prices.Add(price->Value.Currency, price->Value);
        }
    }
    // Both shortcuts are looked up in `Prices`, so they have to follow the loop that fills it.
    SoftPrice = FindBy(Prices, Currencies::Soft);
    HardPrice = FindBy(Prices, Currencies::Hard);
}

WeaponDescription::WeaponDescription(const Blueprint& blueprint)
    : ItemDescription(blueprint, ProgressionType::Weapon), Damage(blueprint[Keys::Damage].AsInt()),
      Power(blueprint[Keys::Power].AsInt()),
      Weight(BundleValueCompanion::AsEnum<WeaponWeight>(blueprint[Keys::WeaponSlotWeight])) {}

// `Abilities` starts as a range of no or one element taken from `AbilityId`, and the passive one
// is appended in the same way. The active ability therefore comes first when both exist. This
// relies on `AbilityId` being declared, and so initialised, before `Abilities`.
CharacterDescription::CharacterDescription(const Blueprint& blueprint)
    : ItemDescription(blueprint, ProgressionType::Character), Hp(blueprint[Keys::Hp].AsInt()),
      AbilityId(blueprint.FindAsString(Keys::AbilityId).Map(BlueprintId::ValueOf)),
      PassiveAbilityId(blueprint.FindAsString(Keys::PassiveAbilityId).Map(BlueprintId::ValueOf)),
      Abilities(AbilityId.begin(), AbilityId.end()) {
    Abilities.insert(Abilities.end(), PassiveAbilityId.begin(), PassiveAbilityId.end());
    // The order within each list is kept. The lookups below go by position, which agrees with
    // `Number` as long as the ability slots are configured after the equipment slots.
    for (const CharacterWeaponSlot& slot : CollectWeaponSlots(blueprint)) {
        (slot.Weight == WeaponWeight::Ability ? WeaponSlotsForAbilities : WeaponSlotsForEquipment).push_back(slot);
    }
}

Maybe<CharacterWeaponSlot> CharacterDescription::FindEquipmentSlot(SlotNumber slotNumber) const {
    return SlotAt(WeaponSlotsForEquipment, slotNumber.Index());
}

Maybe<CharacterWeaponSlot> CharacterDescription::FindAnySlot(SlotNumber slotNumber) const {
    const auto slot = FindEquipmentSlot(slotNumber);
    // Positions go on into the ability slots: with two equipment slots, index 2 becomes position 0
    // there. Indexes 0 and 1 were answered above, so the subtraction does not go below zero for
    // them.
    return slot ? slot : SlotAt(WeaponSlotsForAbilities, slotNumber.Index() - WeaponSlotsForEquipment.size());
}

CharacterDescriptions CharacterDescriptionsLoader::LoadCharacters(const GameConfig& source) {
    return LoadDescriptions<CharacterDescription>(source);
}

WeaponDescriptions WeaponDescriptionsLoader::LoadWeapons(const GameConfig& source) {
    return LoadDescriptions<WeaponDescription>(source);
}

// The parser stores the perks under this same id, so a change here affects both the writing and
// the loading.
BlueprintId FactionAbilityDefinitions::Id(Faction faction) {
    return BlueprintId(faction.Name() + "FactionAbility");
}

OrderedMap<Faction, FactionAbilityDescription> FactionAbilityDescriptionsLoader::Load(const GameConfig& source) {
    OrderedMap<Faction, FactionAbilityDescription> abilities;
    for (const Faction faction : Faction::All) {
        // A faction without a perk table has no blueprint and gets no entry, so callers must
        // expect it to be absent from the map.
        if (const Blueprint* blueprint = source.Blueprints.TryGetById(FactionAbilityDefinitions::Id(faction))) {
            // The maximum level equals the first one, which leaves no levels to gain, just perks.
            const UpgradableItemDescription perks{.MaxLevel = UpgradableItemDefinitions::FirstLevel,
                                                  .PerksProgressions =
                                                      UpgradableItemPerkProgression::Load(blueprint->Data())};
            abilities.Add(faction, {{.Progression = perks}, faction});
        }
    }
    return abilities;
}

} // namespace Qel::Lumo::Meta::Model
