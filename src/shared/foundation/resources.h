#pragma once

#include <memory>
#include <string_view>

#include "shared/foundation/resource_handles.h"

namespace Qel::Lumo::Client {
class ILoadingOperation;
class IResourcesContext;
} // namespace Qel::Lumo::Client

namespace Qel::Lumo::Shared {

/// The names of the resource contexts.
namespace ResourcesContextsMap {

inline constexpr const char* Lobby = "lobbyResourcesContext";
inline constexpr const char* Battle = "battleResourcesContext";
inline constexpr const char* CommonUi = "commonUiResourceContext";
inline constexpr const char* EmbeddedUi = "embeddedUiResourceContext";

} // namespace ResourcesContextsMap

/// Serves assets in named contexts: `GetAsset<SceneObject>("Characters/scout", ResourcesContextsMap::Battle)`.
/// A context must be downloaded first; releasing it releases everything that was loaded through it.
class IResourceContextManager : public AssetSource<std::string_view> {
public:
    virtual void RegisterContext(std::unique_ptr<Client::IResourcesContext> context) = 0;
    /// The operation may be complete already.
    virtual std::shared_ptr<Client::ILoadingOperation> DownloadContext(std::string_view contextName) = 0;
    virtual void ReleaseAssetHolder(const ResourceHolder& holder) = 0;
    virtual void ReleaseContext(std::string_view id) = 0;
    virtual bool ContextIsDownload(std::string_view contextId) const = 0;
};

} // namespace Qel::Lumo::Shared
