/*
 * Records how an asset request ended and gives out its assets. The request keeps weak references,
 * which become owning ones only while a caller holds the values it read.
 */
#include "shared/foundation/resource_handles.h"

#include "base/exceptions.h"
#include "base/format.h"
#include "shared/foundation/ensure.h"

namespace Qel::Lumo::Shared {

ResourceRequest::Values ResourceRequest::CommonValue() const {
    if (_status != LoadingStatus::Success) {
        throw InvalidOperationException("Can't get value. Loading process isn't finished");
    }
    Values values;
    values.reserve(_values.size());
    for (const auto& value : _values) {
        // Fails for an asset that was unloaded, and equally for a null one passed to Complete.
        if (!values.emplace_back(value.lock())) {
            throw ObjectDisposedException("The asset was released and has been unloaded.");
        }
    }
    return values;
}

void ResourceRequest::Complete(const Values& values) {
    // Goes first, so that a second completion throws before it can replace the values.
    Finish(LoadingStatus::Success);
    _values.assign(values.begin(), values.end());
}

void ResourceRequest::Finish(LoadingStatus status) {
    if (_status != LoadingStatus::Loading) {
        throw Exception(
            Format("{0}. Can be call only '{1}' state", "AsyncResourceRequestHandle", LoadingStatus::Loading));
    }
    _status = status;
}

const ResourceRequest& ResourceHolder::Request() const {
    return *Ensure::NotNull(_request, "handle");
}

// Takes the holder by value, so the suspended routine keeps the request alive between frames.
Routine Wait(ResourceHolder handle) {
    while (handle.Request().Status() == LoadingStatus::Loading) {
        co_yield NextFrame;
    }
}

} // namespace Qel::Lumo::Shared
