#pragma once

#include <string>
#include <vector>

#include "base/maybe.h"
#include "meta_engine/model/keys.h"
#include "platform/assets/content_types.h"
#include "platform/math/color.h"
#include "platform/scene/scene_component.h"
#include "platform/ui/sprite.h"
#include "shared/foundation/faction_type.h"
#include "shared/foundation/resource_paths.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

// The icons, texts and colours by which screens show robots, weapons and their kin. `ResourcesPathUtils` knows where
// each is found. Whatever is called a key names a text.

/// One upgrade branch of a robot or a weapon.
struct SpecializationDescription {
    int Branch = 0;
    std::string NameLocalizationKey;
    std::string DescriptionLocalizationKey;
    Sprite Icon;

    void Describe(Fields& fields);
};

/// One perk branch of a faction or a weapon.
struct PerkDescription {
    int Branch = 0;
    std::string NameLocalizationKey;
    Sprite UnlockedIcon;
    Sprite LockedIcon;

    void Describe(Fields& fields);
};

class ISpecializationDescriptions {
public:
    virtual ~ISpecializationDescriptions() = default;
    virtual std::vector<SpecializationDescription> SpecializationDescriptions() const = 0;

    Maybe<SpecializationDescription> TryGetBranch(int branch) const;
};

class IPerkDescriptions {
public:
    virtual ~IPerkDescriptions() = default;
    virtual std::vector<PerkDescription> PerkDescriptions() const = 0;

    /// An empty description for a branch that has none.
    PerkDescription GetBranch(int branch) const;
};

struct ViewCharacterDescription final : SceneComponent, ISpecializationDescriptions {
    Sprite CharacterIcon;
    Sprite BestPlayerIcon; ///< For the highlights of a match.
    Shared::GameplayType GameplayType{};
    std::string DescriptionLocalizationKey;
    SpecializationDescription firstSpecialization;
    SpecializationDescription secondSpecialization;

    std::vector<SpecializationDescription> SpecializationDescriptions() const override {
        return {firstSpecialization, secondSpecialization};
    }
    void Describe(Fields& fields) override;
    void OnLoaded() override;
};

/// Sits beside the description of its robot.
struct ViewAbilityDescription final : SceneComponent {
    Sprite Icon;
    std::string KeyActiveAbilityName;
    std::string KeyActiveAbilityEffectShortDescription;
    std::string KeyActiveAbilityEffectLongDescription;
    std::string KeyPassiveAbilityName;
    std::string KeyPassiveAbilityDescription;

    void Describe(Fields& fields) override;
    void OnLoaded() override;
};

struct WeaponViewDescription final : SceneComponent, ISpecializationDescriptions, IPerkDescriptions {
    WeaponClass Class{};
    std::string DescriptionLocalizationKey;
    Sprite WeaponIcon;
    SpecializationDescription weaponSpecialization;
    PerkDescription weaponPerk;

    std::vector<SpecializationDescription> SpecializationDescriptions() const override {
        return {weaponSpecialization};
    }
    std::vector<PerkDescription> PerkDescriptions() const override { return {weaponPerk}; }
    void Describe(Fields& fields) override;
    void OnLoaded() override;
};

struct ViewStatusEffectDescription final : SceneComponent {
    Sprite Icon;

    void Describe(Fields& fields) override;
};

struct FactionDescription final : ContentRecord, IPerkDescriptions {
    Sprite FirstSpecializationIcon;
    Sprite SecondSpecializationIcon;
    std::vector<PerkDescription> perks;

    std::vector<PerkDescription> PerkDescriptions() const override { return perks; }
    void Describe(Fields& fields) override;
};

/// A robot's role.
struct GameplayTypeDescription final : ContentRecord {
    Shared::GameplayType GameplayType{};
    Sprite GameplayTypeIcon;
    Color GameplayTypeColor = Color::White;

    void Describe(Fields& fields) override;
};

struct StatDescription {
    std::string Key;
    Sprite Icon;

    void Describe(Fields& fields);
};

struct StatDescriptions final : ContentRecord {
    std::vector<StatDescription> StatDescriptionsArray;

    Maybe<Sprite> TryGetIcon(std::string_view key) const;
    void Describe(Fields& fields) override;
};

/// How one attribute of an item is listed. Its caption is the text "hangar_param_<name>".
struct ParameterView {
    std::string name;
    int decimalPlaces = 0;
    std::string localizeKeyUnit;
    bool displayUnits = true;

    Qel::Meta::Engine::BundleKey CustomParameterKey() const { return name; }
    void Describe(Fields& fields);
};

struct ParameterViewDescription final : SceneComponent {
    std::vector<ParameterView> Parameters;
    std::vector<ParameterView> UpgradeScreenParameters;

    Maybe<ParameterView> TryGetUpgradeScreenParameterView(std::string_view key) const;
    void Describe(Fields& fields) override;
    void OnLoaded() override;
};

void AddItemViewDescriptions(ContentTypes& types);

} // namespace Qel::Lumo::Client
