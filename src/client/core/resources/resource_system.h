#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/core/resources/loading_operation.h"
#include "shared/foundation/processes.h"

namespace Qel::Lumo::Client {

/// The asset loader below the resource contexts. What it hands out stays loaded until the handle is given back.
class IResourceSystem : public AssetSource<> {
public:
    virtual std::shared_ptr<ILoadingOperation> Initialize() = 0;
    virtual std::shared_ptr<ILoadingOperation> DownloadOnDisk(std::vector<std::string> assets) = 0;
    /// A load that is still running is abandoned: its handle stays in `Loading`.
    virtual void ReleaseHolder(const ResourceHolder& holder) = 0;
};

/// Loads from a world's content. That is on the device already, so a download only checks that the assets are there.
class ResourceSystem final : public IResourceSystem {
public:
    ResourceSystem(Assets& assets, IProcessAggregatorsFactory& aggregators);

    std::shared_ptr<ILoadingOperation> Initialize() override;
    std::shared_ptr<ILoadingOperation> DownloadOnDisk(std::vector<std::string> assets) override;
    ResourceHolder Request(const AssetQuery& query) override;
    void ReleaseHolder(const ResourceHolder& holder) override;

private:
    /// What keeps the assets of one handle loaded.
    struct DataHolder {
        std::vector<std::string> paths;
        ResourceRequest::Values values;
    };

    Routine Tick();
    std::shared_ptr<ILoadingOperation> StartOperation(std::function<bool()> work);
    DataHolder LoadOne(const AssetQuery& query);
    DataHolder LoadLabel(const AssetQuery& query);
    void FinishLoad(ResourceRequest& request, const AssetQuery& query);
    void RunInitializers(const std::string& path);

    Assets& _assets;
    std::map<int, DataHolder> _holdersMap;
    /// Work for the next tick. Unloading waits too, so an asset outlasts the frame of its release.
    std::vector<std::function<void()>> _loadingProcesses;
    bool _initialized = false;
    std::unique_ptr<IProcessAggregator> _processAggregator;
};

} // namespace Qel::Lumo::Client
