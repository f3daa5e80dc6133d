/*
 * Creates meta descriptions for weapons along two paths: from the templates in the weapons
 * resource group, and from the weapons built into another template. Both paths fill in the
 * definitions through one helper; only built-in weapons also get a parent id, a slot and a level.
 */
#include "shared/weapons/weapon_meta_data.h"

#include "base/fields.h"
#include "ecs_world/contexts.h"
#include "ecs_world/meta_context.h"
#include "platform/scene/scene_object.h"
#include "shared/foundation/collection_extensions.h"
#include "shared/foundation/resource_paths.h"
#include "shared/foundation/resources.h"
#include "shared/players/meta_components.h"
#include "shared/views/weapon_views.h"
#include "shared/weapons/weapon_balance.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Shared {
namespace {

// The template's name becomes the blueprint id. The target count is filled in only when the
// template has the multiple-targets component, so its absence differs from any number.
WeaponMetaDefinitionsComponent DefinitionsOf(const SceneObject& weapon) {
    const auto* multiple = weapon.Find<WeaponMultipleTargets>();
    return {Engine::BlueprintId::ValueOf(weapon.Name()), weapon.Get<IWeaponBalanceDescription>().Defaults().damage,
            multiple != nullptr ? Some(multiple->targetsCount) : std::nullopt};
}

} // namespace

void WeaponMultipleTargets::Describe(Fields& fields) {
    fields("targetsCount", targetsCount);
}

void WeaponLoadMetaDataSystem::LoadRoots(Contexts& contexts, IMetaIdProvider& metaIdProvider) {
    if (!_loadRoots) {
        return;
    }
    const auto request =
        _resources.GetAssets<SceneObject>(ResourcesGroupDescription::Load(_assets)->weapons, _resourcesContextName);
    std::vector<SceneObject*> templates = request.Value();
    // Descriptions are created in name order, whatever order the assets came in; templates with
    // equal names keep their loaded order.
    std::ranges::stable_sort(templates, {}, &SceneObject::Name);
    for (SceneObject* weapon : templates) {
        if (weapon->Find<IWeaponDescription>() != nullptr) {
            CreateRootDescription(contexts.meta(), metaIdProvider, *weapon, request)
                .AddWeaponMetaDefinitions(DefinitionsOf(*weapon));
        }
    }
}

void WeaponLoadMetaDataSystem::LoadNestedData(Contexts& contexts, IMetaIdProvider& metaIdProvider, MetaId rootId,
                                              MetaEntity&, SceneObject& rootSource) {
    const auto* provider = rootSource.Find<IWeaponMetaDataProvider>();
    if (provider == nullptr) {
        return;
    }
    for (const auto [weapon, index] : Enumerate(provider->Weapons())) {
        // The index advances past an empty reference too, so weapon, empty, weapon at indexes 0,
        // 1, 2 get slots 1 and 3.
        if (weapon) {
            MetaEntity& description = CreateRootDescription(contexts.meta(), metaIdProvider, *weapon);
            description.AddMetaParentId({rootId});
            description.AddWeaponMetaDefinitions(DefinitionsOf(*weapon));
            description.AddWeaponPredefinedMeta({.slot = index + 1, .level = 1});
        }
    }
}

} // namespace Qel::Lumo::Shared
