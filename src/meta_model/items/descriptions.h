#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "meta_model/economy/requirements.h"
#include "meta_model/items/abilities/ability_kind.h"
#include "meta_model/items/slot_number.h"
#include "meta_model/items/upgrades.h"

namespace Qel::Lumo::Meta::Model {

/// The class of a weapon, and of the slot that takes it.
enum class WeaponWeight : std::int32_t { Ability = 0, Light = 1, Medium = 2, Heavy = 3 };
QEL_ENUM_NAMES(WeaponWeight, Ability, Light, Medium, Heavy);

/// What the descriptions of robots and weapons share.
struct ItemDescription : UpgradableItemDescriptionTrait, IUnlockDescription {
    const Model::Requirements& Requirements() const final { return _requirements; }
    Maybe<BundleValue> TryGetCustomParameter(const BundleKey& parameterKey) const { return Base->Find(parameterKey); }

    BlueprintId Id;
    /// An item without a faction has no upgrades.
    Maybe<Model::Faction> Faction;
    /// The template that stands for this item, in lower case, when that is not named after its id.
    Maybe<std::string> AssetRemap;
    bool Hidden = false;
    OrderedMap<Currency, Price> Prices;
    Maybe<Price> SoftPrice;
    Maybe<Price> HardPrice;

protected:
    ItemDescription(const Blueprint& blueprint, ProgressionType progressionType);
    ~ItemDescription() = default;

private:
    Model::Requirements _requirements;
};

/// One kind of weapon.
struct WeaponDescription final : ItemDescription {
    static inline const Engine::Tag Tag{"weapon"};

    // The detail screens show these for every weapon. What a weapon does in battle comes from its attributes.
    static constexpr int MinRange = 42;
    static constexpr int MaxRange = 45;
    static constexpr int ReloadTime = 46;
    static constexpr int FireRate = 33;
    static constexpr int AmmoCapacity = 48;

    explicit WeaponDescription(const Blueprint& blueprint);

    bool IsAbility() const { return Weight == WeaponWeight::Ability; }

    int Damage;
    int Power;
    WeaponWeight Weight;
};

/// A place for a weapon on a robot.
struct CharacterWeaponSlot {
    SlotNumber Number;
    WeaponWeight Weight = WeaponWeight::Light;
    Maybe<AbilityTriggerKind> AbilityTrigger;
    BlueprintId DefaultWeaponId;
};

/// One kind of robot.
struct CharacterDescription final : ItemDescription {
    static inline const Engine::Tag Tag{"character"};
    static constexpr int MaxWeaponSlots = 10;

    /// The same for every robot. Its real speed is the attribute `MaxSpeed`.
    static constexpr float Speed = 42.3455f;

    explicit CharacterDescription(const Blueprint& blueprint);

    /// Both go by position: first the equipment slots, then the ability slots.
    Maybe<CharacterWeaponSlot> FindEquipmentSlot(SlotNumber slotNumber) const;
    Maybe<CharacterWeaponSlot> FindAnySlot(SlotNumber slotNumber) const;

    /// At level 1.
    int Hp;
    Maybe<BlueprintId> AbilityId;
    Maybe<BlueprintId> PassiveAbilityId;
    /// Those of the two above that are present.
    std::vector<BlueprintId> Abilities;
    std::vector<CharacterWeaponSlot> WeaponSlotsForEquipment;
    std::vector<CharacterWeaponSlot> WeaponSlotsForAbilities;
};

/// The perks that every robot of a faction gains along its own perk branches.
struct FactionAbilityDescription : UpgradableItemDescriptionTrait {
    Model::Faction Faction;
};

template <class TDescription>
using DescriptionsById = OrderedMap<BlueprintId, std::shared_ptr<const TDescription>>;
using CharacterDescriptions = DescriptionsById<CharacterDescription>;
using WeaponDescriptions = DescriptionsById<WeaponDescription>;

namespace CharacterDescriptionsLoader {
CharacterDescriptions LoadCharacters(const GameConfig& source);
}

namespace WeaponDescriptionsLoader {
WeaponDescriptions LoadWeapons(const GameConfig& source);
}

namespace FactionAbilityDefinitions {
inline const Tag FactionAbilityTag{"faction_ability"};
BlueprintId Id(Faction faction);
} // namespace FactionAbilityDefinitions

namespace FactionAbilityDescriptionsLoader {
OrderedMap<Faction, FactionAbilityDescription> Load(const GameConfig& source);
}

} // namespace Qel::Lumo::Meta::Model
