#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/core/resources/resources_handlers.h"

namespace Qel::Lumo::Client {

/// A unit of asset lifetime, such as the lobby or a battle.
class IResourcesContext : public AssetSource<> {
public:
    virtual const std::string& Id() const = 0;
    /// Whether its last download, if it had anything to download, succeeded.
    virtual bool ReadyForFastLoading() const = 0;
    virtual std::shared_ptr<ILoadingOperation> DownloadOnDevice() = 0;
    /// A holder of another context is ignored.
    virtual void ReleaseAssetHolder(const ResourceHolder& holder) = 0;
    /// Releases everything that it still holds.
    virtual void Release() = 0;
};

/// Serves requests from its cache, else from the resource system.
class ResourcesContext final : public IResourcesContext {
public:
    /// Seconds between eviction passes.
    static constexpr double UpdateInterval = 0.3;

    ResourcesContext(std::string id, std::vector<std::string> requiredResources, IResourceSystem& resourceSystem,
                     Assets& assets, IProcessAggregatorsFactory& aggregators);

    const std::string& Id() const override { return _id; }
    bool ReadyForFastLoading() const override { return _readyForFastLoading; }
    std::shared_ptr<ILoadingOperation> DownloadOnDevice() override;
    ResourceHolder Request(const AssetQuery& query) override { return _cache.HandleRequest(query); }
    void ReleaseAssetHolder(const ResourceHolder& holder) override { _cache.HandleReleaseHolder(holder); }
    void Release() override;

private:
    Routine RunEvictions();
    void HandleChangeStatusOperationDownloadOnDisk(LoadingStatus status);

    std::string _id;
    std::vector<std::string> _requiredResources;
    IResourceSystem& _resourceSystem;
    ResourcesSystemLoaderHandler _loader;
    CacheResourcesHandler _cache;
    std::shared_ptr<ILoadingOperation> _downloadOnDeviceOperation;
    Subscription _downloadFinished;
    bool _readyForFastLoading = false;
    std::unique_ptr<IProcessAggregator> _processAggregator;
};

} // namespace Qel::Lumo::Client
