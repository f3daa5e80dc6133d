#pragma once

namespace Qel::Lumo::Client {

// The hooks of a service's life, for the containers that call them: a binding that `Join`s a group is started
// once its container is built, and disposed before anything of the container is freed.

class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

/// May be called twice.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

} // namespace Qel::Lumo::Client
