/*
 * Records each holder an owner requests under its id, and forwards releases to the resource
 * context manager for recorded ones alone.
 */
#include "client/gui/core/resources_aggregator.h"

namespace Qel::Lumo::Client {

SceneObject& IResourcesAggregator::Template(std::string path, std::string_view context) {
    return GetAsset<SceneObject>(std::move(path), context).Value();
}

ResourceHolder ResourcesAggregator::Request(const AssetQuery& query, std::string_view context) {
    const ResourceHolder holder = _resourceContextManager.Request(query, context);
    return _resourceHolders.Add(holder.Id(), holder);
}

// Erasing first makes a second release of the same holder a no-op.
void ResourcesAggregator::ReleaseAssetHolder(const ResourceHolder& resourceHolder) {
    if (_resourceHolders.erase(resourceHolder.Id())) {
        _resourceContextManager.ReleaseAssetHolder(resourceHolder);
    }
}

// The ledger is emptied before the loop, so a release that re-enters finds nothing to release
// twice.
void ResourcesAggregator::ReleaseAllAssetHolders() {
    for (const auto& [id, holder] : std::exchange(_resourceHolders, {})) {
        _resourceContextManager.ReleaseAssetHolder(holder);
    }
}

} // namespace Qel::Lumo::Client
