#pragma once

#include "base/ordered_map.h"
#include "platform/scene/scene_object.h"
#include "shared/foundation/resource_paths.h"
#include "shared/foundation/resources.h"

namespace Qel::Lumo::Client {

/// One owner's ledger of the assets it has taken: `GetAsset<T>(assetName, context)`.
class IResourcesAggregator : public AssetSource<std::string_view> {
public:
    /// A holder that was not taken here is ignored.
    virtual void ReleaseAssetHolder(const ResourceHolder& resourceHolder) = 0;
    virtual void ReleaseAllAssetHolders() = 0;

    /// The component `T` of the template that describes a robot to the screens; null if it has none.
    template <class T>
    T* GetCharacterViewDescription(std::string_view characterId, std::string_view context) {
        return Template(ResourcesPathUtils::MakeCharacterViewDescriptionPath(characterId), context).Find<T>();
    }

    template <class T>
    T* GetWeaponViewDescription(std::string_view weaponId, std::string_view context) {
        return Template(ResourcesPathUtils::MakeWeaponViewDescriptionPath(weaponId), context).Find<T>();
    }

    template <class T>
    T& GetGameplayTypeDescription(GameplayType type, std::string_view context) {
        return GetAsset<T>(ResourcesPathUtils::MakeGameplayTypePath(type), context).Value();
    }

private:
    SceneObject& Template(std::string path, std::string_view context);
};

class ResourcesAggregator final : public IResourcesAggregator {
public:
    explicit ResourcesAggregator(IResourceContextManager& resourceContextManager)
        : _resourceContextManager(resourceContextManager) {}

    ResourceHolder Request(const AssetQuery& query, std::string_view context) override;
    void ReleaseAssetHolder(const ResourceHolder& resourceHolder) override;
    void ReleaseAllAssetHolders() override;

private:
    IResourceContextManager& _resourceContextManager;
    OrderedMap<int, ResourceHolder> _resourceHolders;
};

} // namespace Qel::Lumo::Client
