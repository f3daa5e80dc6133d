#pragma once

namespace Qel::Lumo::Client {

/// A view controller whose instances are kept and used again.
class IPoolView {
public:
    virtual ~IPoolView() = default;

    /// Before each use, the first included.
    virtual void Restart() {}
    virtual void PrepareReturnToPool() = 0;
};

} // namespace Qel::Lumo::Client
