/*
 * Picks the cache rules for the platform the client runs on, and lists the fields by which the
 * rule records are described. CacheConfig searches the overrides on each call and keeps no result.
 * OnLoaded rejects repeated platforms, so after it passes at most one override can match.
 */
#include "client/core/resources/cache_rules.h"

#include <algorithm>
#include <map>

namespace Qel::Lumo::Client {

void UsagesCacheConfig::Describe(Fields& fields) {
    fields("count", count);
    fields("usagesInterval", usagesInterval);
    fields("lifeTimeAfterLastRelease", lifeTimeAfterLastRelease);
}

void PlatformOverrideConfig::Describe(Fields& fields) {
    fields("platforms", platforms);
    fields("cacheConfig", cacheConfig);
}

const ItemCacheConfig& ItemCacheConfigContainer::CacheConfig() const {
    for (const PlatformOverrideConfig& config : platformConfigs) {
        if (std::ranges::count(config.platforms, PlatformHelper::CurrentPlatform) > 0) {
            return config.cacheConfig;
        }
    }
    return defaultCacheConfig;
}

void ItemCacheConfigContainer::Describe(Fields& fields) {
    fields("defaultCacheConfig", defaultCacheConfig);
    fields("platformConfigs", platformConfigs);
}

void ItemCacheConfigContainer::OnLoaded() {
    std::map<RuntimePlatform, int> counts;
    std::string duplicates;
    for (const PlatformOverrideConfig& config : platformConfigs) {
        for (const RuntimePlatform platform : config.platforms) {
            // Equal to 2, not above 1: a platform listed three times is still named once. Repeats
            // within one override count too.
            if (++counts[platform] == 2) {
                duplicates += EnumName(platform) + ", ";
            }
        }
    }
    if (!duplicates.empty()) {
        throw ArgumentException("Duplicate platform configs!!! Needs to be fixed: [ " + duplicates + " ]");
    }
}

} // namespace Qel::Lumo::Client
