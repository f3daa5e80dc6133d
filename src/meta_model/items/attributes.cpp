/*
 * Builds attribute definitions, each a key, a default and a converter, and derives the column
 * names of secondary projectiles. The converters do not look at the default; whoever reads the
 * attribute has to apply it when the key is absent.
 */
#include "meta_model/items/attributes.h"

#include "base/text.h"
#include "meta_model/config/bundle_companion.h"

namespace Qel::Lumo::Meta::Model {

namespace AttributDefinition {

AttributeValueDefinition<int> Int(const BundleKey& key, int defaultValue) {
    return {key, defaultValue, &BundleValue::AsInt};
}

AttributeValueDefinition<std::uint32_t> UInt(const BundleKey& key, std::uint32_t defaultValue) {
    // The cast is modulo 2^32, so a stored -1 becomes 4294967295.
    return {key, defaultValue, [](const BundleValue& value) { return static_cast<std::uint32_t>(value.AsInt()); }};
}

AttributeValueDefinition<float> Float(const BundleKey& key, float defaultValue) {
    return {key, defaultValue, &BundleValueCompanion::AsFloat};
}

AttributeValueDefinition<Maybe<int>> IntOpt(const BundleKey& key, Maybe<int> defaultValue) {
    // The converted int is wrapped in a `Maybe`, so with an empty default a missing attribute
    // stays distinct from a stored 0.
    return {key, defaultValue, &BundleValue::AsInt};
}

AttributeValueDefinition<bool> Bool(const BundleKey& key, bool defaultValue) {
    // An unreadable value becomes false inside the converter, even when `defaultValue` is true.
    return {key, defaultValue,
            [](const BundleValue& value) { return BundleValueCompanion::TryGetAsFlag(value).GetOrElse(false); }};
}

} // namespace AttributDefinition

namespace MetaPredefinedAttributes {

// The header's key initialisers run in these constructors, so a new key needs no change here.
CharacterKeys::CharacterKeys() = default;
WeaponKeys::WeaponKeys() = default;
FactionAbilityKeys::FactionAbilityKeys() = default;
EnergyShieldKeys::EnergyShieldKeys() = default;
VezavidRegenerationKeys::VezavidRegenerationKeys() = default;

WeaponKeys WeaponKeys::With(std::string_view balancePrefix) const {
    WeaponKeys keys = *this;
    if (Text::IsBlank(balancePrefix)) {
        return keys;
    }
    // Must match the first group of keys in the header; a key left out keeps reading the weapon's
    // own column. The pointers lead into the copy, so the source stays unchanged. Prefix "B" and
    // then "A" turns `Damage` into "ABDamage".
    for (BundleKey* key : {&keys.Damage,
                           &keys.MultipleTargets,
                           &keys.TimeBetweenShots,
                           &keys.TimeScalePoints,
                           &keys.TimeScalePointsUpSpeed,
                           &keys.TimeScalePointsDownSpeed,
                           &keys.MinTimeBetweenShots,
                           &keys.MaxTimeBetweenShots,
                           &keys.BurstSize,
                           &keys.ClipSize,
                           &keys.RoundsPerShot,
                           &keys.ProjectilesInRound,
                           &keys.DelayBeforeShot,
                           &keys.ReloadIterationTime,
                           &keys.ReloadRoundsPerIteration,
                           &keys.StrayFactorHorizontal,
                           &keys.StrayFactorVertical,
                           &keys.AimDistance,
                           &keys.CustomRange,
                           &keys.ProjectileSpeed}) {
        *key = std::string(balancePrefix) + key->AsString();
    }
    return keys;
}

} // namespace MetaPredefinedAttributes

} // namespace Qel::Lumo::Meta::Model
