/*
 * Turns ids into content paths and describes the fields of a few records that are read from
 * content. Most ids pass through HandleId, while others go into the path as given, so the spelling
 * of an id matters for some kinds of asset and not for others.
 */
#include "shared/foundation/resource_paths.h"

#include "base/format.h"
#include "base/text.h"
#include "platform/assets/assets.h"

namespace Qel::Lumo::Shared {
namespace ResourcesPathUtils {

// Makes ids that differ only in case lead to the same path: "Fox" and "FOX" both give
// "Characters/fox".
std::string HandleId(std::string_view id) {
    return Text::ToLower(id);
}

std::string MakeCharacterPath(std::string_view characterId) {
    return "Characters/" + HandleId(characterId);
}

std::string MakeMetaCharacterPath(std::string_view characterId) {
    return "Characters/Meta/" + HandleId(characterId);
}

std::string MakeCharacterViewDescriptionPath(std::string_view characterId) {
    return "CharactersViewDescription/" + HandleId(characterId);
}

std::string MakeWeaponViewDescriptionPath(std::string_view weaponDescriptionId) {
    return "weapon_view_description/" + HandleId(weaponDescriptionId);
}

std::string MakeWeaponsPath(std::string_view weaponId) {
    return "Weapons/" + HandleId(weaponId);
}

std::string MakeBotPresetsPath(std::string_view presetId) {
    // The id keeps its case: "Easy" gives "BotPresets/BotEasy".
    return Format("BotPresets/Bot{0}", presetId);
}

std::string MakeStatusEffectPath(std::string_view effectId) {
    return Format("UI/StatusEffects/{0}", effectId);
}

std::string MakeGameplayTypePath(GameplayType gameplayType) {
    // The path ends in the text that Format makes of the enum value, so a change to that text
    // changes which asset is asked for.
    return Format("Game/GameplayTypes/{0}", gameplayType);
}

std::string MakeFactionPath(std::string_view faction) {
    return Format("Game/Factions/{0}", faction);
}

std::string MakeStatDescriptions() {
    return "Game/StatDescriptions";
}

std::string MakeAttentionMarkerCollectionPath() {
    // Unlike the other paths here, this one includes the file extension.
    return "attentionMarkers/AttentionMarkerResolversCollection.asset";
}

std::string MakeMetaSlots(std::string_view slotType) {
    return "hangar/" + HandleId(slotType);
}

} // namespace ResourcesPathUtils

std::shared_ptr<const ResourcesGroupDescription> ResourcesGroupDescription::Load(Assets& assets) {
    return assets.Load<ResourcesGroupDescription>("ResourceSystem/ResourcesGroupDescription");
}

void ResourcesGroupDescription::Describe(Fields& fields) {
    // The quoted names are the keys in the content, so renaming one means changing the data with
    // it.
    fields.Required("characters", characters);
    fields.Required("dropTeams", dropTeams);
    fields.Required("weapons", weapons);
}

void DescribeValue(Fields& fields, ExtendedAssetSceneObjectReference& reference) {
    // Described as a bare value with no key of its own, whereas the direct reference below has two
    // named fields.
    fields.Value(reference.value);
}

void ExtendedDirectAssetSceneObjectReference::Describe(Fields& fields) {
    fields("value", value);
    fields("assetReference", assetReference);
}

} // namespace Qel::Lumo::Shared
