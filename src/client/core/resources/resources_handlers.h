#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/maybe.h"
#include "client/core/resources/cache_rules.h"
#include "client/core/resources/resource_system.h"

namespace Qel::Lumo::Client {

/// The end of a context's chain: forwards to the resource system and remembers what the context holds.
class ResourcesSystemLoaderHandler {
public:
    explicit ResourcesSystemLoaderHandler(IResourceSystem& resourceSystem) : _resourceSystem(resourceSystem) {}

    ResourceHolder HandleRequest(const AssetQuery& query);
    void HandleReleaseHolder(const ResourceHolder& holder);
    void FullRelease();

private:
    IResourceSystem& _resourceSystem;
    std::map<int, ResourceHolder> _holders;
};

/// Stands before a context's loader and keeps templates loaded after their last release, the longer the more they were
/// used lately. Only synchronous requests by name are cached.
class CacheResourcesHandler {
public:
    static constexpr std::ptrdiff_t UsageHistoryCapacity = 40;
    static constexpr std::ptrdiff_t ReorderUsageHistoryCapacity = 50;

    CacheResourcesHandler(ResourcesSystemLoaderHandler& loader, Assets& assets);

    ResourceHolder HandleRequest(const AssetQuery& query);
    void HandleReleaseHolder(const ResourceHolder& holder);
    void FullRelease();
    /// Evicts the idle templates whose time has passed.
    void Execute();

private:
    struct CacheData {
        /// Of the first load: the loader keeps it, and so the template, until the eviction.
        ResourceHolder resourceHolder;
        ItemCacheConfig config;
        int usages = 0;
        std::vector<TimeSpan> UsagesTimeHistory;
        TimeSpan unloadTime;
    };

    Maybe<ItemCacheConfig> CacheConfigOf(const SceneObject& loaded, const std::string& assetName) const;
    ResourceHolder Use(CacheData& entry);
    static void ScheduleUnload(CacheData& entry);

    ResourcesSystemLoaderHandler& _loader;
    std::shared_ptr<const ResourceBehaviour> _defaultTemplateCacheBehaviour;
    std::map<std::string, CacheData> _entries;
    std::map<int, CacheData*> _holders;
};

} // namespace Qel::Lumo::Client
