/*
 * Gives one unit of asset lifetime its download, its eviction timer and its full release. Requests
 * and single releases go straight to the cache, which passes on to the loader what it does not
 * keep. A download runs on the resource system beside that chain, and its outcome sets nothing but
 * the readiness flag. Callers that ask again while it runs get the same operation.
 */
#include "client/core/resources/resources_context.h"

#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Services.ResourcesStorageService.ResourcesContext");

}

ResourcesContext::ResourcesContext(std::string id, std::vector<std::string> requiredResources,
                                   IResourceSystem& resourceSystem, Assets& assets,
                                   IProcessAggregatorsFactory& aggregators)
    : _id(std::move(id)), _requiredResources(std::move(requiredResources)), _resourceSystem(resourceSystem),
      _loader(resourceSystem), _cache(_loader, assets), _processAggregator(aggregators.Create()) {
    // The aggregator is the last member, so it is destroyed first and stops this routine while the
    // cache that it uses still exists.
    _processAggregator->Register(RunEvictions());
}

std::shared_ptr<ILoadingOperation> ResourcesContext::DownloadOnDevice() {
    if (_downloadOnDeviceOperation) {
        return _downloadOnDeviceOperation;
    }
    if (Log.IsDebugEnabled()) {
        Log.Info("Resources: {0}. start '{1}'. Resources: {2}", _id, "DownloadOnDevice",
                 "[" + Join(", ", _requiredResources) + "]");
    } else {
        Log.Info("Resources: {0}. start 'DownloadOnDevice'", _id);
    }
    _downloadOnDeviceOperation = _resourceSystem.DownloadOnDisk(_requiredResources);
    _downloadFinished = _downloadOnDeviceOperation->OnStatusChanged().Subscribe(
        {this, &ResourcesContext::HandleChangeStatusOperationDownloadOnDisk});
    return _downloadOnDeviceOperation;
}

void ResourcesContext::Release() {
    Log.Info("Resources context: {0}. start 'Release'", _id);
    _cache.FullRelease();
    Log.Info("Resources context: {0}. finish 'Release'", _id);
}

Routine ResourcesContext::RunEvictions() {
    while (true) {
        // Waiting comes before the pass, so an idle template may outlive its unload time by about
        // one interval.
        co_yield RoutineSystemWaitForSeconds(UpdateInterval);
        _cache.Execute();
    }
}

void ResourcesContext::HandleChangeStatusOperationDownloadOnDisk(LoadingStatus status) {
    Log.Info("Resources: {0}.{1} with status: {2}", _id, "HandleChangeStatusOperationDownloadOnDisk", status);
    _readyForFastLoading = status == LoadingStatus::Success;
    // Whatever the status, the operation is forgotten, so that the next DownloadOnDevice starts a
    // new one instead of returning this one.
    _downloadOnDeviceOperation.reset();
}

} // namespace Qel::Lumo::Client
