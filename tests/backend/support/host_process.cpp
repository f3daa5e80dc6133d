#include "backend/support/host_process.h"

#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/scope_exit.h"
#include "meta_engine/commons/ensure.h"

namespace Qel::Testing {

HostProcess::HostProcess(const std::filesystem::path& dataFolder, int gatewayPort) {
    const std::string port = std::to_string(gatewayPort);
    const auto program = std::filesystem::read_symlink("/proc/self/exe").replace_filename("lumo-host");
    const char* arguments[] = {program.c_str(), "--data", dataFolder.c_str(), "--gateway-port", port.c_str(), nullptr};

    int output[2] = {};
    Meta::Engine::Ensure::That(pipe2(output, O_CLOEXEC) == 0, "Can't make a pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn(&_pid, program.c_str(), &actions, nullptr, const_cast<char**>(arguments), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);

    std::FILE* said = fdopen(output[0], "r");
    const ScopeExit closeOutput([&] { std::fclose(said); });
    for (char line[200]; std::fgets(line, sizeof line, said);) {
        std::sscanf(line, "gateway port %d", &_gatewayPort);
        if (std::string_view(line) == "ready\n") {
            return;
        }
    }
    Kill();
    throw InvalidOperationException("lumo-host did not start");
}

void HostProcess::Kill() {
    if (const pid_t pid = std::exchange(_pid, 0); pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

}
