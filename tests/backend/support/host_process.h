#pragma once

#include <filesystem>

#include <sys/types.h>

namespace Qel::Testing {

/// The built `lumo-host`, ready and listening, on a free port unless one is given. It is killed when this dies.
class HostProcess {
public:
    explicit HostProcess(const std::filesystem::path& dataFolder, int gatewayPort = 0);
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
