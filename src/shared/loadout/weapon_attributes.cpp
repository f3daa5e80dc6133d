/*
 * Answers each query with a fresh lookup at the weapon's present level and perks. Nothing is
 * cached, so a level that changes in the borrowed component shows in the next read. The getters
 * with a default wrap key and default into a typed definition and pass through one template, while
 * the other two look up the bare key and return the untyped value.
 */
#include "shared/loadout/weapon_attributes.h"

#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Shared {

namespace Lookup = Model::UpgradableItemDescriptionTraitLogic;

// Its body is visible in this source alone, so other code reaches it through the typed getters.
template <class T>
T WeaponAttributes::GetFrom(const Model::AttributeValueDefinition<T>& definition) const {
    return Lookup::GetActualValue(_description, _weapon.level, _weapon.perksLevels, definition);
}

Maybe<Engine::BundleValue> WeaponAttributes::Find(const Engine::BundleKey& key) const {
    return Lookup::GetActualValue(_description, _weapon.level, _weapon.perksLevels, key);
}

Engine::BundleValue WeaponAttributes::GetRequired(const Engine::BundleKey& key) const {
    return Lookup::GetRequiredActualValue(_description, _weapon.level, _weapon.perksLevels, key);
}

int WeaponAttributes::GetInt(const Engine::BundleKey& key, int defaultValue) const {
    return GetFrom(Model::AttributDefinition::Int(key, defaultValue));
}

std::uint32_t WeaponAttributes::GetUInt(const Engine::BundleKey& key, std::uint32_t defaultValue) const {
    return GetFrom(Model::AttributDefinition::UInt(key, defaultValue));
}

float WeaponAttributes::GetFloat(const Engine::BundleKey& key, float defaultValue) const {
    return GetFrom(Model::AttributDefinition::Float(key, defaultValue));
}

// For a definition that already carries its key and default.
float WeaponAttributes::Get(const Model::AttributeValueDefinition<float>& definition) const {
    return GetFrom(definition);
}

bool WeaponAttributes::GetBool(const Engine::BundleKey& key, bool defaultValue) const {
    return GetFrom(Model::AttributDefinition::Bool(key, defaultValue));
}

} // namespace Qel::Lumo::Shared
