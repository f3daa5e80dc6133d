#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "base/enum_names.h"
#include "meta_engine/commons/log.h"

namespace Qel::Meta::Engine {

/// Where a service is in its life. A stopped service can be started again.
enum class ServiceState : std::int32_t { Created, Pending, Running, Stopping, Stopped };
QEL_ENUM_NAMES(ServiceState, Created, Pending, Running, Stopping, Stopped);

/// A long-running part of a hosting server.
class IService {
public:
    virtual ~IService() = default;
    virtual const std::string& Name() const = 0;
    virtual ServiceState State() const = 0;
    virtual void Start() = 0;
    /// Asks the service to end; does not wait.
    virtual void Stop() = 0;
};

/// A service whose body runs on a thread of its own. Every failure is logged and ends in `Stopped`.
class ServiceBase : public IService {
public:
    explicit ServiceBase(std::string name);

    const std::string& Name() const override { return _name; }
    ServiceState State() const override;
    void Start() override;
    void Stop() override;

    /// Waits for the body to end. A derived class stops and joins in its destructor, while its members still exist.
    void Join();

protected:
    /// Runs inside `Start`, on the caller's thread.
    virtual void Init() = 0;
    /// The body; returns when the service ends.
    virtual void Service() = 0;
    /// Overridden to make `Service` return. Runs concurrently with it.
    virtual void StopRequested() {}

    const Logger& Log() const { return _log; }

private:
    bool TryBeginStart();
    bool TryBeginStop();
    void SetState(ServiceState state);
    void RunBody();

    const std::string _name;
    const Logger _log;
    mutable std::mutex _syncRoot;
    ServiceState _state = ServiceState::Created;
    std::jthread _thread;
};

} // namespace Qel::Meta::Engine
