/*
 * Keeps the contexts by id and lets requests through to those that are downloaded. DownloadContext
 * starts a context's own download and hands out an operation that belongs to the manager, which
 * completes once the registration's state is up to date. Releasing a context clears that state, so
 * it must be downloaded again before it serves another request. The factory at the end registers
 * the contexts of the game.
 */
#include "client/core/resources/resources_context_manager.h"

#include "shared/foundation/resource_paths.h"

namespace Qel::Lumo::Client {

void ResourcesContextManager::RegisterContext(std::unique_ptr<IResourcesContext> context) {
    const std::string id = context->Id();
    _contexts.Add(id, {}).context = std::move(context);
}

std::shared_ptr<ILoadingOperation> ResourcesContextManager::DownloadContext(std::string_view contextName) {
    Registration& registration = _contexts.at(std::string(contextName));
    if (registration.downloaded) {
        return LoadingOperation::Succeeded();
    }
    if (registration.download) {
        return registration.download;
    }
    const auto inner = registration.context->DownloadOnDevice();
    // Stored before the status is looked at, because the completion handler completes whatever the
    // registration holds. The local copy is what the caller gets: when the inner download has
    // ended already, the handler has emptied the field by the time of the return.
    const auto download = registration.download = std::make_shared<LoadingOperation>();
    if (inner->Status() == LoadingStatus::Loading) {
        // The handler keeps a reference to the registration, which must therefore stay where it is
        // while the download runs.
        registration.downloadFinished = inner->OnStatusChanged().Subscribe(
            [&registration](LoadingStatus status) { HandleCompleteLoadingContext(registration, status); });
    } else {
        HandleCompleteLoadingContext(registration, inner->Status());
    }
    return download;
}

ResourceHolder ResourcesContextManager::Request(const AssetQuery& query, std::string_view contextName) {
    IResourcesContext* context = FindDownloaded(contextName);
    if (!context) {
        const char* operation = query.mode == AssetQuery::Mode::GetByLabel ? "GetAssets" : "GetAsset";
        throw Exception(Format("{0}.{1} Context: {2} not loaded", "ResourcesContextManager", operation, contextName));
    }
    return context->Request(query);
}

// A holder does not tell which context it came from, so it is offered to each downloaded one.
// Those that do not know its id ignore it.
void ResourcesContextManager::ReleaseAssetHolder(const ResourceHolder& holder) {
    for (const auto& [id, registration] : _contexts) {
        if (registration.downloaded) {
            registration.context->ReleaseAssetHolder(holder);
        }
    }
}

void ResourcesContextManager::ReleaseContext(std::string_view id) {
    // An unknown context, or one that is not downloaded, is left alone.
    if (IResourcesContext* context = FindDownloaded(id)) {
        context->Release();
        _contexts.at(context->Id()).downloaded = false;
    }
}

// Null stands both for a name that was never registered and for a context that is not downloaded.
IResourcesContext* ResourcesContextManager::FindDownloaded(std::string_view contextName) const {
    const Registration* registration = _contexts.Find(std::string(contextName));
    return registration && registration->downloaded ? registration->context.get() : nullptr;
}

void ResourcesContextManager::HandleCompleteLoadingContext(Registration& registration, LoadingStatus status) {
    // Set before the operation completes, so that its listeners can request assets at once.
    registration.downloaded = status == LoadingStatus::Success;
    // The field is emptied before listeners run. One that calls DownloadContext again after a
    // failure thus starts a new download rather than getting the finished operation.
    std::exchange(registration.download, nullptr)->Complete(registration.downloaded);
}

std::unique_ptr<IResourceContextManager> MakeGameResourceContexts(IResourceSystem& resourceSystem, Assets& assets,
                                                                  IProcessAggregatorsFactory& aggregators) {
    using ResourcesPathUtils::MakeCharacterPath;
    auto manager = std::make_unique<ResourcesContextManager>();
    const auto add = [&](const char* id, std::vector<std::string> requiredResources) {
        manager->RegisterContext(
            std::make_unique<ResourcesContext>(id, std::move(requiredResources), resourceSystem, assets, aggregators));
    };
    add(ResourcesContextsMap::Battle,
        {MakeCharacterPath("brawler"), MakeCharacterPath("spitfire"), MakeCharacterPath("leaper")});
    add(ResourcesContextsMap::Lobby, {});
    add(ResourcesContextsMap::EmbeddedUi, {});
    add(ResourcesContextsMap::CommonUi, {});
    manager->DownloadContext(ResourcesContextsMap::EmbeddedUi);
    return manager;
}

} // namespace Qel::Lumo::Client
