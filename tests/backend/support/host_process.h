#pragma once

#include <filesystem>

#include "backend/support/child_process.h"

namespace Qel::Testing {

/// The built `lumo-host`, ready and listening, on free ports unless one is given.
class HostProcess : public ChildProcess {
public:
    /// Without a content folder it has the game's.
    explicit HostProcess(const std::filesystem::path& dataFolder, int gatewayPort = 0,
                         const std::filesystem::path& contentFolder = {});

    int GatewayPort() const { return _gatewayPort; }
    int BattlePort() const { return _battlePort; }

private:
    int _gatewayPort = 0;
    int _battlePort = 0;
};

} // namespace Qel::Testing
