/*
 * Produces the shooting speed settings of a weapon from one of two sources.
 * `ConfiguredShootingSpeed` works from the configuration's attributes and throws where a required
 * one is missing. The `ToCoreSettings` methods start from numbers given in content and let
 * attributes replace them. Both fill the same structure, in which `SpeedScale` is a function from
 * spin-up progress to speed: a constant, a row of samples or a curve.
 */
#include "shared/weapons/shooting_speed_settings.h"

#include "base/text.h"
#include "meta_model/config/bundle_companion.h"
#include "shared/views/game_layers.h"
#include "shared/weapons/settings_choice.h"

namespace Qel::Lumo::Shared {
namespace {

const WeaponKeys& Keys = Model::MetaPredefinedAttributes::Weapon;

/// A weapon that spins up even where the configuration does not say so. Its speed is its progress to this power.
struct BuiltInSpinUp {
    std::string_view weaponId;
    // With 1 the speed rises evenly; with 2 it lags at first, so half the progress gives a quarter
    // of the speed.
    int exponent;
};

constexpr BuiltInSpinUp BuiltInSpinUps[] = {
    {"Vezavid_Chaingun", 2},
    {"Vezavid_HeavyChaingun", 2},
    {"Ability_TurretGun", 2},
    {"Vezavid_HomingStation", 1},
};

Maybe<std::vector<float>> FindBuiltInSamples(const WeaponAttributes& attributes) {
    // Makes 21 samples, as both ends are included. For exponent 2, step 10 yields 0.25 and step 20
    // yields 1.
    constexpr int Steps = 20;
    for (const auto& [weaponId, exponent] : BuiltInSpinUps) {
        // Ids are compared without regard to case, so the spelling in the table need not match the
        // configuration's exactly.
        if (Text::EqualsIgnoreCase(weaponId, ToText(attributes.Description().Id))) {
            std::vector<float> samples;
            for (int step = 0; step <= Steps; ++step) {
                samples.push_back(static_cast<float>(std::pow(static_cast<double>(step) / Steps, exponent)));
            }
            return samples;
        }
    }
    return {};
}

/// "[0, 0.5, 1]".
std::vector<float> ParseSamples(const std::string& text) {
    // Cuts the brackets off the end, and the next line those at the front. If the text has nothing
    // but brackets, the search gives `npos`, which the `+ 1` wraps to 0, and the list becomes
    // empty.
    std::string list = text.substr(0, text.find_last_not_of("[]") + 1);
    list.erase(0, list.find_first_not_of("[]"));
    std::vector<float> samples;
    for (const std::string& piece : Text::Split(list, ',', false)) {
        const auto sample = Text::TryParseDouble(piece);
        if (!sample) {
            // One bad piece rejects the whole list; the message shows the full text so that it can
            // be found in the configuration.
            throw InvalidOperationException("Unexpected sample value: " + text);
        }
        samples.push_back(static_cast<float>(*sample));
    }
    // `Sample` takes the first and last elements without checking, so an empty list has to be
    // refused here.
    if (samples.empty()) {
        throw InvalidOperationException(Format("Samples can't be empty: {0}", Keys.TimeScaleSamples));
    }
    return samples;
}

std::vector<float> ReadSamples(const WeaponAttributes& attributes) {
    // Configured samples win even for a weapon in the built-in table. A weapon with neither cannot
    // have a dynamic speed.
    if (const auto text = attributes.Find(Keys.TimeScaleSamples)) {
        return ParseSamples(text->AsString());
    }
    if (auto samples = FindBuiltInSamples(attributes)) {
        return *std::move(samples);
    }
    throw InvalidOperationException(Format("Required attribute not found: {0}", Keys.TimeScaleSamples));
}

/// Steps from sample to sample, without blending.
float Sample(const std::vector<float>& samples, float progress) {
    // The ends are matched with a tolerance, so that a progress just short of 1 through rounding
    // still reaches the last sample.
    if (progress <= Constants::EpsilonT2) {
        return samples.front();
    }
    if (progress >= 1 - Constants::EpsilonT2) {
        return samples.back();
    }
    // Scaling by the size less one keeps the index inside the list: with 5 samples, a progress of
    // 0.5 picks index 2.
    return samples[SaturatingCast(progress * static_cast<float>(samples.size() - 1))];
}

WeaponShootingSpeedSettings ConfiguredConstantSpeed(const WeaponAttributes& attributes) {
    // Required even when the time between shots is given and the size goes unused.
    const int clipSize = attributes.GetRequired(Keys.ClipSize).AsInt();
    if (const auto time = attributes.Find(Keys.TimeBetweenShots)) {
        return ConstantShootingSpeed(Model::BundleValueCompanion::AsFloat(*time));
    }
    // A clip of one is empty after its shot, and the wait is then that of the reload, so the time
    // between shots may be left out. Larger clips need it.
    if (clipSize != 1) {
        throw InvalidOperationException(Format("Required weapon setting are not specified (weapon_id={0},attr={1})",
                                               attributes.Description().Id, Keys.TimeBetweenShots));
    }
    return ConstantShootingSpeed(0);
}

WeaponShootingSpeedSettings ConfiguredDynamicSpeed(const WeaponAttributes& attributes) {
    // Unlike the description's numbers, these have no fallback.
    const auto required = [&](const Engine::BundleKey& key) {
        return Model::BundleValueCompanion::AsFloat(attributes.GetRequired(key));
    };
    // `bind_front` keeps its own copy of the samples, so the function stays valid after the
    // attributes are gone. A missing reset flag counts as true.
    return {
        .SpeedScale = std::bind_front(Sample, ReadSamples(attributes)),
        .TimeScalePoints = required(Keys.TimeScalePoints),
        .TimeScalePointsUpSpeed = required(Keys.TimeScalePointsUpSpeed),
        .TimeScalePointsDownSpeed = required(Keys.TimeScalePointsDownSpeed),
        .MinTimeBetweenShots = required(Keys.MinTimeBetweenShots),
        .MaxTimeBetweenShots = required(Keys.MaxTimeBetweenShots),
        .ResetSpeedAfterReloading = attributes.GetBool(Keys.TimeScaleResetAfterReloading, true),
    };
}

} // namespace

WeaponShootingSpeedSettings ConstantShootingSpeed(float timeBetweenShots) {
    // Equal limits give the same delay at any scale, so the spin-up has no influence.
    return {.SpeedScale = [](float) { return 1.0F; },
            .MinTimeBetweenShots = timeBetweenShots,
            .MaxTimeBetweenShots = timeBetweenShots};
}

WeaponShootingSpeedSettings ConfiguredShootingSpeed(const WeaponAttributes& attributes) {
    using enum WeaponShootingSpeedKind;
    const auto configured =
        attributes.Find(Keys.TimeScaleKind).Map(Model::BundleValueCompanion::AsEnum<WeaponShootingSpeedKind>);
    // An explicit kind comes first, so a weapon in the built-in table can still be configured as
    // constant. Without one, being in that table is what makes it dynamic.
    const WeaponShootingSpeedKind kind = configured.GetOrElse(FindBuiltInSamples(attributes) ? Dynamic : Constant);
    switch (kind) {
    case Unknown:
    case Constant:
        return ConfiguredConstantSpeed(attributes);
    case Dynamic:
        return ConfiguredDynamicSpeed(attributes);
    }
    // Reached by a value that is none of the enumerators handled above.
    throw ArgumentOutOfRangeException(Format("Unexpected {0}: {1}", EnumTypeName(kind), kind));
}

void ConstantShootSpeedSettingsDescription::Describe(Fields& fields) {
    fields("timeBetweenShots", timeBetweenShots);
}

WeaponShootingSpeedSettings ConstantShootSpeedSettingsDescription::ToCoreSettings(const WeaponAttributes& attributes,
                                                                                  const WeaponKeys& keys) const {
    // With 0.5 in content and an attribute of 0.2, the weapon gets 0.2.
    return ConstantShootingSpeed(attributes.GetFloat(keys.TimeBetweenShots, timeBetweenShots));
}

void VariableShootSpeedSettingsDescription::Describe(Fields& fields) {
    fields("speedScale", speedScale);
    fields("timeScalePoints", timeScalePoints);
    fields("timeScalePointsUpSpeed", timeScalePointsUpSpeed);
    fields("timeScalePointsDownSpeed", timeScalePointsDownSpeed);
    fields("minTimeBetweenShots", minTimeBetweenShots);
    fields("maxTimeBetweenShots", maxTimeBetweenShots);
    fields("resetSpeedAfterReloading", resetSpeedAfterReloading);
}

WeaponShootingSpeedSettings VariableShootSpeedSettingsDescription::ToCoreSettings(const WeaponAttributes& attributes,
                                                                                  const WeaponKeys& keys) const {
    // Attributes can replace the five numbers, but the curve and the reset flag come from content
    // alone. The curve is copied into the function, which therefore does not depend on this
    // description living on.
    return {
        .SpeedScale = std::bind_front(&Curve::Evaluate, speedScale),
        .TimeScalePoints = attributes.GetFloat(keys.TimeScalePoints, timeScalePoints),
        .TimeScalePointsUpSpeed = attributes.GetFloat(keys.TimeScalePointsUpSpeed, timeScalePointsUpSpeed),
        .TimeScalePointsDownSpeed = attributes.GetFloat(keys.TimeScalePointsDownSpeed, timeScalePointsDownSpeed),
        .MinTimeBetweenShots = attributes.GetFloat(keys.MinTimeBetweenShots, minTimeBetweenShots),
        .MaxTimeBetweenShots = attributes.GetFloat(keys.MaxTimeBetweenShots, maxTimeBetweenShots),
        .ResetSpeedAfterReloading = resetSpeedAfterReloading,
    };
}

void ShootSpeedSettingsDescription::Describe(Fields& fields) {
    // Reading fails if content names both cases, and leaves `selected` as it was if it names
    // neither. Writing puts out the selected case only.
    SettingsChoice choice(fields, selected);
    choice("constant", ConstantSpeedKey, constant);
    choice("variable", VariableSpeedKey, variable);
}

WeaponShootingSpeedSettings ShootSpeedSettingsDescription::ToCoreSettings(const WeaponAttributes& attributes,
                                                                          const WeaponKeys& keys) const {
    // Any key other than the constant one is treated as variable.
    return selected == ConstantSpeedKey ? constant.ToCoreSettings(attributes, keys)
                                        : variable.ToCoreSettings(attributes, keys);
}

} // namespace Qel::Lumo::Shared
