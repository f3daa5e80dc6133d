#pragma once

#include <filesystem>

#include <sys/types.h>

namespace Qel::Testing {

/// The built `lumo-host`, ready and listening on a free port. It is killed when this dies.
class HostProcess {
public:
    explicit HostProcess(const std::filesystem::path& dataFolder);
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;
    ~HostProcess() { Kill(); }

    int GatewayPort() const { return _gatewayPort; }

    /// With SIGKILL.
    void Kill();

private:
    pid_t _pid = 0;
    int _gatewayPort = 0;
};

}
