#pragma once

#include <typeinfo>
#include <vector>

#include "client/core/utils/platform_helper.h"
#include "platform/assets/asset_fields.h"
#include "platform/scene/scene_object.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

/// A template that was used `count` times in the last `usagesInterval` seconds earns this lifetime.
struct UsagesCacheConfig {
    int count = 0;
    int usagesInterval = 0;
    int lifeTimeAfterLastRelease = 1000;

    void Describe(Fields& fields);
};

/// A template lives for the longest lifetime it has earned, and at least for the shortest of all.
struct ItemCacheConfig {
    std::vector<UsagesCacheConfig> usagesConfig;

    void Describe(Fields& fields) { fields("usagesConfig", usagesConfig); }
};

/// Cache rules for some kinds of device.
struct PlatformOverrideConfig {
    std::vector<RuntimePlatform> platforms;
    ItemCacheConfig cacheConfig;

    void Describe(Fields& fields);
};

/// Cache rules as a settings file holds them.
struct ItemCacheConfigContainer final : ContentRecord {
    ItemCacheConfig defaultCacheConfig;
    std::vector<PlatformOverrideConfig> platformConfigs;

    /// The first override that lists this platform, else the default.
    const ItemCacheConfig& CacheConfig() const;

    void Describe(Fields& fields) override;
    /// Refuses a platform that is listed twice.
    void OnLoaded() override;
};

/// The template is cached by these rules.
class CachedResourceComponent : public SceneComponent {
public:
    const ItemCacheConfig& CacheConfig() const { return _cacheConfig->CacheConfig(); }

    void Describe(Fields& fields) override { fields.Required("cacheConfig", _cacheConfig); }

private:
    AssetRef<ItemCacheConfigContainer> _cacheConfig;
};

/// The template is never cached.
class NonCacheResourceComponent : public SceneComponent {};

/// On a template's root: the components beside it decide how the template is cached, in place of the default ones.
class ResourceBehaviour final : public SceneComponent {
public:
    /// The first component of exactly this type, or null.
    template <class T>
    const T* TryGet() const {
        for (const T* component : Object().FindAll<T>()) {
            if (typeid(*component) == typeid(T)) {
                return component;
            }
        }
        return nullptr;
    }
};

} // namespace Qel::Lumo::Client
