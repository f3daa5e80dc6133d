#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/assets/assets.h"
#include "shared/foundation/resource_holder.h"
#include "shared/foundation/routine.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {

/// The type that an asset is asked for as: a template, a component on a template's root, or a settings record.
struct AssetKind {
    /// Null when the file holds something else.
    std::shared_ptr<void> (*load)(Assets& assets, const std::string& path);
    bool isSceneObject;
    bool isComponent;

    template <class T>
    static AssetKind Of() {
        using Mutable = std::remove_const_t<T>;
        return {
            [](Assets& assets, const std::string& path) -> std::shared_ptr<void> { return assets.Load<Mutable>(path); },
            std::is_same_v<Mutable, SceneObject>, std::is_base_of_v<SceneComponent, Mutable>};
    }
};

/// One request for assets, with its type erased.
struct AssetQuery {
    enum class Mode { Get, GetByLabel, Load };

    Mode mode;
    /// A content path; a label is a content folder.
    std::string name;
    AssetKind kind;
};

/// One asset, good until the handle or its context is released.
template <class T>
class ResourceRequestHandle : public ResourceHolder {
public:
    ResourceRequestHandle() = default;
    explicit ResourceRequestHandle(ResourceHolder holder) : ResourceHolder(std::move(holder)) {}

    LoadingStatus Status() const { return Request().Status(); }
    T& Value() const { return *Share(); }
    /// Keeps the asset beyond its release.
    std::shared_ptr<T> Share() const { return std::static_pointer_cast<T>(Request().CommonValue().front()); }
};

/// One asset that is still to come: poll `Status`, or yield `Wait`.
template <class T>
using AsyncResourceRequestHandle = ResourceRequestHandle<T>;

/// All the assets of a label.
template <class T>
class ResourcesRequestHandle : public ResourceHolder {
public:
    ResourcesRequestHandle() = default;
    explicit ResourcesRequestHandle(ResourceHolder holder) : ResourceHolder(std::move(holder)) {}

    std::vector<T*> Value() const {
        std::vector<T*> assets;
        for (const auto& asset : Request().CommonValue()) {
            assets.push_back(static_cast<T*>(asset.get()));
        }
        return assets;
    }
};

/// Ends when the request has failed or succeeded: the caller looks which.
Routine Wait(ResourceHolder handle);

/// A component of a template that is told each time the template is loaded as a scene object.
class IResourceInitializer {
public:
    virtual ~IResourceInitializer() = default;
    virtual void ResourceLoad() = 0;
};

/// The typed requests of anything that serves assets. `TWhere` is what a request names besides the asset.
template <class... TWhere>
class AssetSource {
public:
    virtual ~AssetSource() = default;

    /// Stops the frame until the asset is loaded; throws if it cannot be.
    template <class T>
    ResourceRequestHandle<T> GetAsset(std::string assetName, TWhere... where) {
        return ResourceRequestHandle<T>(
            Request({AssetQuery::Mode::Get, std::move(assetName), AssetKind::Of<T>()}, where...));
    }

    template <class T>
    ResourcesRequestHandle<T> GetAssets(std::string label, TWhere... where) {
        return ResourcesRequestHandle<T>(
            Request({AssetQuery::Mode::GetByLabel, std::move(label), AssetKind::Of<T>()}, where...));
    }

    /// A failure shows in the handle's status.
    template <class T>
    AsyncResourceRequestHandle<T> LoadAsset(std::string assetName, TWhere... where) {
        return AsyncResourceRequestHandle<T>(
            Request({AssetQuery::Mode::Load, std::move(assetName), AssetKind::Of<T>()}, where...));
    }

    template <class T>
    AsyncResourceRequestHandle<T> LoadAsset(const AssetPath& reference, TWhere... where) {
        return LoadAsset<T>(reference.path, where...);
    }

    virtual ResourceHolder Request(const AssetQuery& query, TWhere... where) = 0;
};

} // namespace Qel::Lumo::Shared
