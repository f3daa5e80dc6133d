/*
 * Implements the two links of a context's request chain. The cache answers synchronous scene
 * object requests by name from its entries and sends the rest to the loader, which records each
 * handle that it gets from the resource system. An entry owns one loader handle, while its users
 * get handles of their own that are merely counted. When the count falls to zero the entry gets an
 * unload time, and a later Execute gives the loader handle back unless the template was used
 * again.
 */
#include "client/core/resources/resources_handlers.h"

#include <algorithm>

#include "base/clock.h"
#include "client/core/utils/id_generator.h"
#include "shared/foundation/ensure.h"

namespace Qel::Lumo::Client {

ResourceHolder ResourcesSystemLoaderHandler::HandleRequest(const AssetQuery& query) {
    const ResourceHolder holder = _resourceSystem.Request(query);
    return _holders[holder.Id()] = holder;
}

void ResourcesSystemLoaderHandler::HandleReleaseHolder(const ResourceHolder& holder) {
    // The erase decides: a handle that was released before, or that belongs to another context, is
    // not in the map and never reaches the resource system.
    if (_holders.erase(holder.Id()) > 0) {
        _resourceSystem.ReleaseHolder(holder);
    }
}

void ResourcesSystemLoaderHandler::FullRelease() {
    // The map is emptied first, so a release that comes in during the loop finds nothing and
    // cannot disturb it.
    for (const auto& [id, holder] : std::exchange(_holders, {})) {
        _resourceSystem.ReleaseHolder(holder);
    }
}

CacheResourcesHandler::CacheResourcesHandler(ResourcesSystemLoaderHandler& loader, Assets& assets)
    : _loader(loader), _defaultTemplateCacheBehaviour(Ensure::NotNull(
                           assets.Load<ResourceBehaviour>("ResourceSystem/DefaultTemplateCacheBehaviour"),
                           "DefaultTemplateCacheBehaviour")) {}

ResourceHolder CacheResourcesHandler::HandleRequest(const AssetQuery& query) {
    if (query.mode != AssetQuery::Mode::Get || !query.kind.isSceneObject) {
        return _loader.HandleRequest(query);
    }
    auto entry = _entries.find(query.name);
    if (entry == _entries.end()) {
        // The template has to be loaded before its cache rules can be read, since they may sit on
        // the template itself.
        const ResourceRequestHandle<SceneObject> loaded(_loader.HandleRequest(query));
        const Maybe<ItemCacheConfig> config = CacheConfigOf(loaded.Value(), query.name);
        // An uncached template goes out under the loader's own handle. Its id is not in the
        // cache's map, so its release goes on to the loader.
        if (!config) {
            return loaded;
        }
        // Handles point to entries by address, which works because a std::map does not move its
        // elements when others come or go.
        entry = _entries.try_emplace(query.name).first;
        entry->second.resourceHolder = loaded;
        entry->second.config = *config;
    }
    return Use(entry->second);
}

void CacheResourcesHandler::HandleReleaseHolder(const ResourceHolder& holder) {
    // Taking the id out makes each handle count once, however often it is released.
    const auto held = _holders.extract(holder.Id());
    if (!held) {
        _loader.HandleReleaseHolder(holder);
    } else if (--held.mapped()->usages == 0) {
        ScheduleUnload(*held.mapped());
    }
}

void CacheResourcesHandler::FullRelease() {
    // The pointers go before the entries that they point to. The entries' own handles need no
    // release here, as the loader has them on record and gives them back with the rest.
    _holders.clear();
    _entries.clear();
    _loader.FullRelease();
}

void CacheResourcesHandler::Execute() {
    const TimeSpan now = Clock::Uptime();
    for (auto entry = _entries.begin(); entry != _entries.end();) {
        // The count is checked as well because a template in use again still carries the unload
        // time of its last idle spell. With a count of zero no handle points to the entry, so it
        // can be erased.
        if (entry->second.usages == 0 && now > entry->second.unloadTime) {
            _loader.HandleReleaseHolder(entry->second.resourceHolder);
            entry = _entries.erase(entry);
        } else {
            ++entry;
        }
    }
}

Maybe<ItemCacheConfig> CacheResourcesHandler::CacheConfigOf(const SceneObject& loaded,
                                                            const std::string& assetName) const {
    const auto* own = loaded.Find<ResourceBehaviour>();
    // The template's own behaviour replaces the default as a whole; the two are not merged.
    const ResourceBehaviour& behaviour = own ? *own : *_defaultTemplateCacheBehaviour;
    const auto* cached = behaviour.TryGet<CachedResourceComponent>();
    // The component that forbids caching wins when both are present.
    if (!cached || behaviour.TryGet<NonCacheResourceComponent>()) {
        return {};
    }
    // ScheduleUnload takes the minimum over these rules, which needs at least one.
    if (cached->CacheConfig().usagesConfig.empty()) {
        throw Exception("Cash config for: " + assetName + ". not valid");
    }
    return cached->CacheConfig();
}

// Every user gets an id of its own, so that one who releases twice cannot reach the loader's handle.
ResourceHolder CacheResourcesHandler::Use(CacheData& entry) {
    const auto request = std::make_shared<ResourceRequest>(IdGenerator.GetId());
    request->Complete(entry.resourceHolder.Request().CommonValue());
    ++entry.usages;
    // A template that is never let go of, such as that of a pooled effect, is used often: only its latest uses count.
    std::vector<TimeSpan>& history = entry.UsagesTimeHistory;
    // Trimming runs in batches: at 50 entries the oldest 11 go, 39 stay, and the new one makes 40.
    // The next trim comes ten uses later.
    if (std::ssize(history) >= ReorderUsageHistoryCapacity) {
        history.erase(history.begin(), history.end() - (UsageHistoryCapacity - 1));
    }
    history.push_back(Clock::Uptime());
    _holders[request->Id()] = &entry;
    return ResourceHolder(request);
}

void CacheResourcesHandler::ScheduleUnload(CacheData& entry) {
    const std::vector<TimeSpan>& history = entry.UsagesTimeHistory;
    const TimeSpan now = Clock::Uptime();
    const auto& rules = entry.config.usagesConfig;
    // The shortest lifetime is the floor, and each rule whose count is met can raise it. Take one
    // rule of 1 use in 10 seconds for 5 seconds and another of 3 uses in 60 seconds for 30: three
    // uses in the last minute give 30 seconds, two give 5. A use is timed at its request, not at
    // its release.
    int lifetime = std::ranges::min(rules, {}, &UsagesCacheConfig::lifeTimeAfterLastRelease).lifeTimeAfterLastRelease;
    for (const UsagesCacheConfig& rule : rules) {
        const TimeSpan since = now - TimeSpan::FromSeconds(rule.usagesInterval);
        if (std::ranges::count_if(history, [since](TimeSpan use) { return use > since; }) >= rule.count) {
            lifetime = std::max(lifetime, rule.lifeTimeAfterLastRelease);
        }
    }
    entry.unloadTime = now + TimeSpan::FromSeconds(lifetime);
}

} // namespace Qel::Lumo::Client
