#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/ordered_map.h"
#include "client/core/resources/resources_context.h"
#include "shared/foundation/resources.h"

namespace Qel::Lumo::Client {

/// Takes each context from registered through downloading to downloaded, and back when it is released.
class ResourcesContextManager final : public IResourceContextManager {
public:
    void RegisterContext(std::unique_ptr<IResourcesContext> context) override;
    std::shared_ptr<ILoadingOperation> DownloadContext(std::string_view contextName) override;
    ResourceHolder Request(const AssetQuery& query, std::string_view contextName) override;
    void ReleaseAssetHolder(const ResourceHolder& holder) override;
    void ReleaseContext(std::string_view id) override;
    bool ContextIsDownload(std::string_view contextId) const override { return FindDownloaded(contextId) != nullptr; }

private:
    struct Registration {
        std::unique_ptr<IResourcesContext> context;
        bool downloaded = false;
        /// What all callers share while a download runs.
        std::shared_ptr<LoadingOperation> download;
        Subscription downloadFinished;
    };

    IResourcesContext* FindDownloaded(std::string_view contextName) const;
    static void HandleCompleteLoadingContext(Registration& registration, LoadingStatus status);

    OrderedMap<std::string, Registration> _contexts;
};

/// The game's four contexts. The embedded UI one is downloaded already, so it serves from the very start.
std::unique_ptr<IResourceContextManager> MakeGameResourceContexts(IResourceSystem& resourceSystem, Assets& assets,
                                                                  IProcessAggregatorsFactory& aggregators);

} // namespace Qel::Lumo::Client
