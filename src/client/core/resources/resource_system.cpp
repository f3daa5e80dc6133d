/*
 * Loads assets for queries and keeps what was loaded under the request's id until its holder is
 * released. Get and label queries load inside Request; Load queries, the start-up and disk checks
 * and unloading wait in _loadingProcesses, which Tick empties once a frame. _holdersMap links the
 * two: an entry marks a request as live, and a queued load whose entry is gone does nothing.
 */
#include "client/core/resources/resource_system.h"

#include <algorithm>

#include "client/core/utils/id_generator.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Services.ResourcesStorageService.ResourceSystem");

}

ResourceSystem::ResourceSystem(Assets& assets, IProcessAggregatorsFactory& aggregators)
    : _assets(assets), _processAggregator(aggregators.Create()) {
    _processAggregator->Register(Tick());
}

std::shared_ptr<ILoadingOperation> ResourceSystem::Initialize() {
    if (_initialized) {
        return LoadingOperation::Succeeded();
    }
    // A missing folder fails the operation and leaves the flag false, so a later call looks again.
    return StartOperation([this] {
        _initialized = std::filesystem::is_directory(_assets.Folder());
        return _initialized;
    });
}

std::shared_ptr<ILoadingOperation> ResourceSystem::DownloadOnDisk(std::vector<std::string> assets) {
    if (assets.empty()) {
        return LoadingOperation::Succeeded();
    }
    return StartOperation([this, assets = std::move(assets)] {
        return std::ranges::all_of(assets, [this](const std::string& path) { return _assets.Exists(path); });
    });
}

ResourceHolder ResourceSystem::Request(const AssetQuery& query) {
    const auto request = std::make_shared<ResourceRequest>(IdGenerator.GetId());
    DataHolder loaded;
    if (query.mode == AssetQuery::Mode::Load) {
        _loadingProcesses.emplace_back([this, request, query] { FinishLoad(*request, query); });
    } else {
        loaded = query.mode == AssetQuery::Mode::Get ? LoadOne(query) : LoadLabel(query);
        request->Complete(loaded.values);
    }
    // For Mode::Load this entry is still empty, but FinishLoad needs it to know that the request
    // is wanted. A synchronous load that throws never gets here and leaves no entry.
    _holdersMap[request->Id()] = std::move(loaded);
    return ResourceHolder(request);
}

void ResourceSystem::ReleaseHolder(const ResourceHolder& holder) {
    // An unknown or already released id gives an empty node and does nothing. The map's values go
    // at the end of this block, before the queued unload asks whether each path is unused.
    if (auto released = _holdersMap.extract(holder.Id())) {
        _loadingProcesses.emplace_back([this, paths = std::move(released.mapped().paths)] {
            for (const std::string& path : paths) {
                _assets.UnloadIfUnused(path);
            }
        });
    }
}

Routine ResourceSystem::Tick() {
    while (true) {
        // The whole queue is taken first, so work queued by a process waits for the next frame and
        // cannot disturb this loop.
        for (const auto& process : std::exchange(_loadingProcesses, {})) {
            // A subscriber that throws must not end all loading.
            try {
                process();
            } catch (...) {
                Log.Error(std::current_exception(), "Unexpected error in a loading process");
            }
        }
        co_yield NextFrame;
    }
}

std::shared_ptr<ILoadingOperation> ResourceSystem::StartOperation(std::function<bool()> work) {
    auto operation = std::make_shared<LoadingOperation>();
    _loadingProcesses.emplace_back([operation, work = std::move(work)] { operation->Complete(work()); });
    return operation;
}

ResourceSystem::DataHolder ResourceSystem::LoadOne(const AssetQuery& query) {
    // The current exception is read when this is called: in the catch below it is the load error,
    // which becomes the cause.
    const auto failure = [&] {
        return Exception("GetAsset Asset name: " + query.name + ". Loading failed", std::current_exception());
    };
    std::shared_ptr<void> value;
    try {
        value = query.kind.load(_assets, query.name);
    } catch (...) {
        throw failure();
    }
    if (!value) {
        throw query.kind.isComponent
            ? Exception("GetAsset Asset `" + query.name + "` doesn't have required component T")
            : failure();
    }
    if (query.kind.isSceneObject || (query.kind.isComponent && query.mode == AssetQuery::Mode::Load)) {
        RunInitializers(query.name);
    }
    return {{query.name}, {std::move(value)}};
}

ResourceSystem::DataHolder ResourceSystem::LoadLabel(const AssetQuery& query) {
    // Every listed path is kept for unloading, even when its value is null and skipped: three
    // paths may give two values.
    DataHolder loaded{_assets.List(query.name), {}};
    for (const std::string& path : loaded.paths) {
        std::shared_ptr<void> value;
        try {
            value = query.kind.load(_assets, path);
        } catch (...) {
            throw Exception(Format("{0}. Label: {1}. Loading failed", "GetAssets", query.name),
                            std::current_exception());
        }
        if (value) {
            loaded.values.push_back(std::move(value));
            if (query.kind.isSceneObject) {
                RunInitializers(path);
            }
        }
    }
    return loaded;
}

void ResourceSystem::FinishLoad(ResourceRequest& request, const AssetQuery& query) {
    if (!_holdersMap.contains(request.Id())) {
        return;
    }
    try {
        DataHolder loaded = LoadOne(query);
        // Must come before the move, which empties loaded.
        request.Complete(loaded.values);
        _holdersMap[request.Id()] = std::move(loaded);
    } catch (...) {
        // The handle cannot say why.
        Log.Warn(DescribeException(std::current_exception()));
        request.Failed();
    }
}

// Loads the path as a whole object, because initializers may sit on children, inactive ones
// included. Nothing records earlier runs, so each load that gets here calls ResourceLoad again.
void ResourceSystem::RunInitializers(const std::string& path) {
    for (auto* initializer :
         _assets.Load<SceneObject>(path)->FindAllInChildren<IResourceInitializer>(Inactive::Include)) {
        initializer->ResourceLoad();
    }
}

} // namespace Qel::Lumo::Client
