#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/enum_names.h"
#include "base/maybe.h"
#include "platform/assets/asset_fields.h"
#include "platform/scene/scene_object.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {

/// The role of a robot.
enum class GameplayType : std::int32_t { Assault, Brawler, Tank, Scout, Support, Specialist };
QEL_ENUM_NAMES(GameplayType, Assault, Brawler, Tank, Scout, Support, Specialist);

/// The one place where the asset names of game content are spelled.
namespace ResourcesPathUtils {

inline constexpr const char* AvailableSlot = "available_slot";
inline constexpr const char* NotAvailableSlot = "not_available_slot";
inline constexpr const char* FactionsViewDescriptionPath = "faction/factions_view_description";

/// An id as paths have it: in lower case.
std::string HandleId(std::string_view id);

std::string MakeCharacterPath(std::string_view characterId);
std::string MakeMetaCharacterPath(std::string_view characterId);
std::string MakeCharacterViewDescriptionPath(std::string_view characterId);
std::string MakeWeaponViewDescriptionPath(std::string_view weaponDescriptionId);
std::string MakeWeaponsPath(std::string_view weaponId);
std::string MakeBotPresetsPath(std::string_view presetId);
std::string MakeStatusEffectPath(std::string_view effectId);
std::string MakeGameplayTypePath(GameplayType gameplayType);
std::string MakeFactionPath(std::string_view faction);
std::string MakeStatDescriptions();
std::string MakeAttentionMarkerCollectionPath();
std::string MakeMetaSlots(std::string_view slotType);

template <class TEntity>
    requires requires(const TEntity& entity) { entity.asset(); }
std::string MakeCharacterViewDescriptionPath(const TEntity& entity) {
    return MakeCharacterViewDescriptionPath(entity.asset().Name);
}

} // namespace ResourcesPathUtils

/// The labels under which all robots, drop teams and weapons can be loaded at once.
struct ResourcesGroupDescription final : ContentRecord {
    std::string characters;
    std::string dropTeams;
    std::string weapons;

    static std::shared_ptr<const ResourcesGroupDescription> Load(Assets& assets);
    void Describe(Fields& fields) override;
};

/// A field that names a view template to be loaded later. In content it is the template's path.
struct ExtendedAssetSceneObjectReference {
    AssetPath value;

    /// What the view is loaded and pooled under.
    Maybe<std::string> AssetName() const { return value ? Some(value.path) : std::nullopt; }

    bool operator==(const ExtendedAssetSceneObjectReference&) const = default;
    std::size_t GetHashCode() const { return HashOf(value.path); }
};

void DescribeValue(Fields& fields, ExtendedAssetSceneObjectReference& reference);

/// A field that holds a view template together with the name it is pooled under.
struct ExtendedDirectAssetSceneObjectReference {
    Ref<SceneObject> value;
    AssetPath assetReference;

    const std::string& AssetName() const { return assetReference.path; }
    SceneObject& Value() const { return *value; }

    void Describe(Fields& fields);
};

} // namespace Qel::Lumo::Shared
