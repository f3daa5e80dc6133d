#include "meta_engine/commons/service.h"

#include "base/format.h"
#include "meta_engine/commons/time.h"
#include "meta_engine/commons/work_queue.h"

namespace Qel::Meta::Engine {

ServiceBase::ServiceBase(std::string name) : _name(std::move(name)), _log(_name) {}

ServiceState ServiceBase::State() const {
    const std::scoped_lock lock(_syncRoot);
    return _state;
}

void ServiceBase::Start() {
    _log.I("Service start requested.");
    if (!TryBeginStart()) {
        return;
    }
    Join();
    const auto stopwatch = Stopwatch::StartNew();
    _log.I("Starting service...");
    try {
        Init();
    } catch (...) {
        _log.E(Format("Error on start service (elapsed={0}):", PrettyElapsed(stopwatch.Elapsed())),
               std::current_exception());
        SetState(ServiceState::Stopped);
        return;
    }
    _log.I(Format("Service started (elapsed={0})", PrettyElapsed(stopwatch.Elapsed())));
    const std::scoped_lock lock(_syncRoot);
    _state = ServiceState::Running;
    _thread = std::jthread([this] { RunBody(); });
}

void ServiceBase::Stop() {
    _log.I("Service stop requested.");
    if (!TryBeginStop()) {
        return;
    }
    try {
        StopRequested();
    } catch (...) {
        _log.E("Error on notify service that stop was requested:", std::current_exception());
    }
}

void ServiceBase::Join() {
    std::jthread thread;
    {
        const std::scoped_lock lock(_syncRoot);
        thread = std::move(_thread);
    }
    if (thread.joinable()) {
        thread.join();
    }
}

bool ServiceBase::TryBeginStart() {
    const std::scoped_lock lock(_syncRoot);
    if (_state != ServiceState::Created && _state != ServiceState::Stopped) {
        _log.I(Format("Can't start service in '{0}' state.", _state));
        return false;
    }
    _state = ServiceState::Pending;
    return true;
}

bool ServiceBase::TryBeginStop() {
    const std::scoped_lock lock(_syncRoot);
    if (_state != ServiceState::Running) {
        _log.I(Format("Can't stop service in '{0}' state.", _state));
        return false;
    }
    _state = ServiceState::Stopping;
    return true;
}

void ServiceBase::SetState(ServiceState state) {
    const std::scoped_lock lock(_syncRoot);
    _state = state;
}

void ServiceBase::RunBody() {
    NameCurrentThread(_name);
    try {
        Service();
        _log.I("Service stopped.");
    } catch (...) {
        _log.E("An unhandled error occured, service stopped:", std::current_exception());
    }
    SetState(ServiceState::Stopped);
}

} // namespace Qel::Meta::Engine
