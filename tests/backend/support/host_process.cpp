/*
 * Starts the host program, blocks until it reports that it is ready, and then reads its two port
 * numbers out of what it printed.
 */
#include "backend/support/host_process.h"

#include <thread>

#include "base/exceptions.h"
#include "base/files.h"

namespace Qel::Testing {

HostProcess::HostProcess(const std::filesystem::path& dataFolder, int gatewayPort,
                         const std::filesystem::path& contentFolder)
    : ChildProcess("lumo-host", {"--data", dataFolder, "--gateway-port", std::to_string(gatewayPort), "--battle-port",
                                 "0", "--content", contentFolder.empty() ? Files::ContentFolder() : contentFolder}) {
    // The line breaks on both sides make this match a whole line and not the word inside another
    // message.
    while (!HasSaid("\nready\n")) {
        // A host that ends before it is ready would otherwise keep this loop going forever.
        if (ExitCode()) {
            throw InvalidOperationException("lumo-host did not start: " + Output());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const auto numberAfter = [output = Output()](std::string_view label) {
        return std::stoi(output.substr(output.find(label) + label.size()));
    };
    // stoi stops at the first character that is no digit, so the rest of the output after the
    // number does no harm.
    _gatewayPort = numberAfter("gateway port ");
    _battlePort = numberAfter("battle port ");
}

} // namespace Qel::Testing
