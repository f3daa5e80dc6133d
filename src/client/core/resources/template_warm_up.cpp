/*
 * Works through a list of template paths, one synchronous load per Step, and collects the handles
 * so that the templates stay loaded. LoadAll does the whole list in one call.
 */
#include "client/core/resources/template_warm_up.h"

#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Services.ResourcesStorageService.TemplateWarmUp");

}

TemplateWarmUp::TemplateWarmUp(IResourceContextManager& resources, std::string resourceContext,
                               std::vector<std::string> paths)
    : _resources(resources), _resourceContext(std::move(resourceContext)), _paths(std::move(paths)) {}

void TemplateWarmUp::Step() {
    if (IsDone()) {
        return;
    }
    // The index moves on before the load, so a path that throws is not tried again and LoadAll
    // comes to an end.
    const std::string& path = _paths[_next++];
    try {
        _held.push_back(_resources.GetAsset<SceneObject>(path, _resourceContext));
    } catch (const std::exception& error) {
        Log.Warn("{0} was not loaded ahead: {1}", path, error.what());
    }
}

void TemplateWarmUp::LoadAll() {
    while (!IsDone()) {
        Step();
    }
}

void TemplateWarmUp::Release() {
    // Moving the index to the end makes IsDone true. With the handles taken out as well, a second
    // call, such as the destructor's, has nothing to do.
    _next = _paths.size();
    for (const ResourceHolder& holder : std::exchange(_held, {})) {
        _resources.ReleaseAssetHolder(holder);
    }
}

} // namespace Qel::Lumo::Client
