/*
 * Ties the members of the view descriptions to named fields, checks after loading that the texts
 * they name are there, and finds single entries by branch or key. AddItemViewDescriptions
 * registers the top-level types; the smaller structs are described as fields inside them. The
 * lookups go through FirstWith, which scans in list order and hands back a copy. A new text member
 * therefore needs a line in Describe and, where the type has one, a place in OnLoaded.
 */
#include "client/screens/item_view_descriptions.h"

#include "client/gui/widgets/localizers.h"
#include "platform/assets/asset_fields.h"

namespace Qel::Lumo::Client {
namespace {

// Compares `value` with the member that `field` points to, so one search serves branches, keys and
// names. With duplicates the first in list order wins: among branches 1, 2, 2 a search for 2 gives
// the second entry. An empty list gives nothing.
template <class T, class TField, class TValue>
Maybe<T> FirstWith(const std::vector<T>& items, TField T::* field, const TValue& value) {
    const auto found = std::ranges::find(items, value, field);
    // The result holds its own copy of the element, which matters because TryGetBranch and
    // GetBranch pass a temporary vector that is gone once their statement ends.
    return found != items.end() ? Some(*found) : std::nullopt;
}

/// An empty key stands for no text.
void RequireTexts(const SceneComponent& user, std::initializer_list<std::string> keys) {
    for (const std::string& key : keys) {
        if (!key.empty()) {
            RequireText(user.Object(), key);
        }
    }
}

} // namespace

void SpecializationDescription::Describe(Fields& fields) {
    fields("branch", Branch);
    fields("name", NameLocalizationKey);
    fields("description", DescriptionLocalizationKey);
    fields("icon", Icon);
}

void PerkDescription::Describe(Fields& fields) {
    fields("branch", Branch);
    fields("name", NameLocalizationKey);
    fields("unlockedIcon", UnlockedIcon);
    fields("lockedIcon", LockedIcon);
}

Maybe<SpecializationDescription> ISpecializationDescriptions::TryGetBranch(int branch) const {
    // The branch number is matched, not the position in the list. Branch starts at 0, so two
    // specializations both left at 0 would make the second unreachable here.
    return FirstWith(SpecializationDescriptions(), &SpecializationDescription::Branch, branch);
}

PerkDescription IPerkDescriptions::GetBranch(int branch) const {
    // The fallback has Branch 0 whatever was asked: with perks for 1 and 2, GetBranch(3) returns a
    // description whose Branch is 0. Callers can't tell from the result alone that nothing was
    // found.
    return FirstWith(PerkDescriptions(), &PerkDescription::Branch, branch).GetOrElse(PerkDescription());
}

void ViewCharacterDescription::Describe(Fields& fields) {
    fields.Required("characterIcon", CharacterIcon);
    fields.Required("bestPlayerIcon", BestPlayerIcon);
    fields("gameplayType", GameplayType);
    fields("description", DescriptionLocalizationKey);
    fields("firstSpecialization", firstSpecialization);
    fields("secondSpecialization", secondSpecialization);
}

void ViewCharacterDescription::OnLoaded() {
    RequireTexts(*this, {DescriptionLocalizationKey});
    // Walks the same list that TryGetBranch searches, so a specialization added to that list has
    // its texts checked too.
    for (const SpecializationDescription& branch : SpecializationDescriptions()) {
        RequireTexts(*this, {branch.NameLocalizationKey, branch.DescriptionLocalizationKey});
    }
}

void ViewAbilityDescription::Describe(Fields& fields) {
    // The field name is independent of the member: Icon goes by "sprite", so renaming the member
    // must leave this string alone.
    fields.Required("sprite", Icon);
    fields("keyActiveAbilityName", KeyActiveAbilityName);
    fields("keyActiveAbilityEffectShortDescription", KeyActiveAbilityEffectShortDescription);
    fields("keyActiveAbilityEffectLongDescription", KeyActiveAbilityEffectLongDescription);
    fields("keyPassiveAbilityName", KeyPassiveAbilityName);
    fields("keyPassiveAbilityDescription", KeyPassiveAbilityDescription);
}

void ViewAbilityDescription::OnLoaded() {
    RequireTexts(*this, {KeyActiveAbilityName, KeyActiveAbilityEffectShortDescription,
                         KeyActiveAbilityEffectLongDescription, KeyPassiveAbilityName, KeyPassiveAbilityDescription});
}

void WeaponViewDescription::Describe(Fields& fields) {
    fields("class", Class);
    fields("description", DescriptionLocalizationKey);
    fields.Required("weaponIcon", WeaponIcon);
    fields("weaponSpecialization", weaponSpecialization);
    fields("weaponPerk", weaponPerk);
}

void WeaponViewDescription::OnLoaded() {
    // Named one by one rather than through the lists, so a second specialization or perk would
    // have to be added here as well. A perk has a name but no description text.
    RequireTexts(*this, {DescriptionLocalizationKey, weaponSpecialization.NameLocalizationKey,
                         weaponSpecialization.DescriptionLocalizationKey, weaponPerk.NameLocalizationKey});
}

void ViewStatusEffectDescription::Describe(Fields& fields) {
    fields.Required("sprite", Icon);
}

void FactionDescription::Describe(Fields& fields) {
    fields("firstSpecializationIcon", FirstSpecializationIcon);
    fields("secondSpecializationIcon", SecondSpecializationIcon);
    fields("perks", perks);
}

void GameplayTypeDescription::Describe(Fields& fields) {
    fields("gameplayType", GameplayType);
    fields("icon", GameplayTypeIcon);
    fields("color", GameplayTypeColor);
}

void StatDescription::Describe(Fields& fields) {
    fields("key", Key);
    fields("icon", Icon);
}

Maybe<Sprite> StatDescriptions::TryGetIcon(std::string_view key) const {
    // Map carries a missing entry through as nothing. A listed stat whose icon was not set still
    // gives a result, holding a default Sprite.
    return FirstWith(StatDescriptionsArray, &StatDescription::Key, key).Map(&StatDescription::Icon);
}

void StatDescriptions::Describe(Fields& fields) {
    fields("stats", StatDescriptionsArray);
}

void ParameterView::Describe(Fields& fields) {
    fields.Required("name", name);
    fields("decimalPlaces", decimalPlaces);
    fields("localizeKeyUnit", localizeKeyUnit);
    fields("displayUnits", displayUnits);
}

Maybe<ParameterView> ParameterViewDescription::TryGetUpgradeScreenParameterView(std::string_view key) const {
    // Looks only in the upgrade screen's own list; a name that stands only in Parameters is not
    // found.
    return FirstWith(UpgradeScreenParameters, &ParameterView::name, key);
}

void ParameterViewDescription::Describe(Fields& fields) {
    fields("parameters", Parameters);
    fields("upgradeScreenParameters", UpgradeScreenParameters);
}

void ParameterViewDescription::OnLoaded() {
    for (const ParameterView& parameter : Parameters) {
        // The caption key is built with its prefix, so it is never empty and is always checked:
        // the name "speed" requires "hangar_param_speed". The unit key may be left empty.
        RequireTexts(*this, {"hangar_param_" + parameter.name, parameter.localizeKeyUnit});
    }
}

void AddItemViewDescriptions(ContentTypes& types) {
    types.Add<FactionDescription>("FactionDescription");
    types.Add<GameplayTypeDescription>("GameplayTypeDescription");
    types.Add<ParameterViewDescription>("ParameterViewDescription");
    types.Add<StatDescriptions>("StatDescriptions");
    types.Add<ViewAbilityDescription>("ViewAbilityDescription");
    types.Add<ViewCharacterDescription>("ViewCharacterDescription");
    types.Add<ViewStatusEffectDescription>("ViewStatusEffectDescription");
    types.Add<WeaponViewDescription>("WeaponViewDescription");
}

} // namespace Qel::Lumo::Client
