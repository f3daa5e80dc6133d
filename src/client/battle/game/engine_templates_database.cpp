/*
 * Finds the description on the root of a robot's or weapon's template and hands it out together
 * with the holder that keeps the template loaded. Both getters build a path from the id in lower
 * case and leave the rest to FindOnRoot, which reports a failed load and a missing description
 * alike. The caller gives the holder back through ReleaseResource, and must be done with the
 * description by then.
 */
#include "client/battle/game/engine_templates_database.h"

#include "base/text.h"
#include "platform/scene/scene_object.h"
#include "shared/foundation/lumo_exception.h"
#include "shared/foundation/resources.h"
#include "shared/loadout/character_description.h"
#include "shared/views/weapon_views.h"

namespace Qel::Lumo::Client {
namespace {

/// The description that the root of the template at `path` carries. A template without one is let go at once, so
/// that only a holder that is handed out keeps a template loaded.
template <class Description>
const Description& FindOnRoot(IResourceContextManager& resources, const std::string& context, std::string path,
                              ResourceHolder& holder, const std::string& failure) {
    ResourceRequestHandle<SceneObject> asset;
    try {
        asset = resources.GetAsset<SceneObject>(std::move(path), context);
    } catch (const std::exception&) {
        throw LumoException(failure);
    }
    const auto* description = asset.Value().Find<Description>();
    if (description == nullptr) {
        resources.ReleaseAssetHolder(asset);
        throw LumoException(failure);
    }
    // Written only on success, so a caller's holder is left as it was when this throws.
    holder = asset;
    return *description;
}

} // namespace

EngineTemplatesDatabaseService::EngineTemplatesDatabaseService(std::string resourcesContextName,
                                                               IResourceContextManager& resourceContextManager)
    : EngineBaseService(resourceContextManager, std::move(resourcesContextName),
                        "Qel.Lumo.Client.Battle.EngineTemplatesDatabaseService") {}

const ICharacterDescription& EngineTemplatesDatabaseService::GetCharacterDescription(const std::string& characterId,
                                                                                     ResourceHolder& resourceHolder) {
    // The id "Scout_01" is looked for at "Characters/scout_01", while the failure message shows
    // the id as it was given.
    return FindOnRoot<ICharacterDescription>(
        ResourceContextManager(), ResourcesContextName(), "Characters/" + Text::ToLower(characterId), resourceHolder,
        Format("Character description not found (character_meta_id={0})", characterId));
}

const IWeaponDescription& EngineTemplatesDatabaseService::GetWeaponDescription(const std::string& weaponId,
                                                                               ResourceHolder& resourceHolder) {
    return FindOnRoot<IWeaponDescription>(ResourceContextManager(), ResourcesContextName(),
                                          "Weapons/" + Text::ToLower(weaponId), resourceHolder,
                                          Format("Weapon description not found (character_meta_id={0})", weaponId));
}

// To be called once for each description that was handed out, since each lookup asks the manager
// for the asset anew.
void EngineTemplatesDatabaseService::ReleaseResource(const ResourceHolder& holder) {
    ResourceContextManager().ReleaseAssetHolder(holder);
}

} // namespace Qel::Lumo::Client
