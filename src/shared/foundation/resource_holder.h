#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "base/enum_names.h"
#include "shared/namespaces.h"

// Apart from the typed handles, so that a record which keeps a holder needs nothing of the assets.

namespace Qel::Lumo::Shared {

/// Goes one way: from `Loading` to one of the other two.
enum class LoadingStatus : std::int32_t { Loading, Failed, Success };
QEL_ENUM_NAMES(LoadingStatus, Loading, Failed, Success);

/// The outcome of one request, shared by its handles. It owns nothing: the resource system keeps the assets loaded
/// until the id is released.
class ResourceRequest {
public:
    using Values = std::vector<std::shared_ptr<void>>;

    explicit ResourceRequest(int id) : _id(id) {}

    int Id() const { return _id; }
    LoadingStatus Status() const { return _status; }
    /// Throws before success, and once the assets were unloaded.
    Values CommonValue() const;

    void Complete(const Values& values);
    void Failed() { Finish(LoadingStatus::Failed); }

private:
    void Finish(LoadingStatus status);

    int _id;
    LoadingStatus _status = LoadingStatus::Loading;
    std::vector<std::weak_ptr<void>> _values;
};

/// What any handle is given back as. A default-made one is empty, and giving it back does nothing.
class ResourceHolder {
public:
    ResourceHolder() = default;
    explicit ResourceHolder(std::shared_ptr<const ResourceRequest> request) : _request(std::move(request)) {}

    explicit operator bool() const { return _request != nullptr; }
    /// Unique in the process; 0 for the empty holder.
    int Id() const { return _request ? _request->Id() : 0; }
    const ResourceRequest& Request() const;

private:
    std::shared_ptr<const ResourceRequest> _request;
};

} // namespace Qel::Lumo::Shared
