/*
 * Runs a program that lies beside the test's own executable and gathers its output in a temporary
 * file. The exit code is stored once, when the process is reaped, and signalling and waiting both
 * depend on it. Destruction kills the child before looking at its output.
 */
#include "backend/support/child_process.h"

#include <csignal>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/exceptions.h"
#include "base/files.h"

namespace Qel::Testing {

ChildProcess::ChildProcess(const std::string& program, std::vector<std::string> arguments) : _program(program) {
    std::string path = std::filesystem::read_symlink("/proc/self/exe").replace_filename(program);
    std::vector<char*> words{path.data()};
    // The words point into these strings, which must outlive the spawn.
    for (std::string& argument : arguments) {
        words.push_back(argument.data());
    }
    words.push_back(nullptr);

    const std::filesystem::path output = _folder.Path() / "output";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Actions run in order, so standard error joins a file that is already open.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    const int error = posix_spawn(&_pid, path.c_str(), &actions, nullptr, words.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        throw InvalidOperationException("Can't start " + path);
    }
}

ChildProcess::~ChildProcess() {
    Kill();
    // A sanitizer's report in the child fails the test that owns it.
    EXPECT_FALSE(HasSaid("Sanitizer")) << _program;
    if (testing::Test::HasFailure()) {
        constexpr std::size_t Shown = 6000;
        const std::string output = Output();
        // Of 10000 bytes the last 6000 are shown, of 500 all.
        fmt::print("---- {} ended with:\n{}\n", _program,
                   output.substr(output.size() - std::min(output.size(), Shown)));
    }
}

std::string ChildProcess::Output() const {
    return Files::ReadText(_folder.Path() / "output");
}

std::size_t ChildProcess::ResidentMemory() const {
    std::ifstream file(Format("/proc/{0}/status", _pid));
    const std::string status(std::istreambuf_iterator<char>(file), {});
    constexpr std::string_view Label = "VmRSS:";
    // The kernel gives kibibytes: 2048 kB becomes 2097152. An ended process has no such line.
    return std::stoull(status.substr(status.find(Label) + Label.size())) * 1024;
}

Maybe<int> ChildProcess::ExitCode() {
    Wait(WNOHANG);
    return _exitCode;
}

void ChildProcess::Signal(int number) const {
    // Once reaped, the number may belong to another process.
    if (!_exitCode) {
        kill(_pid, number);
    }
}

int ChildProcess::Stop(int signal) {
    Signal(signal);
    Wait(0);
    return _exitCode.GetOrElse(-1);
}

void ChildProcess::Kill() {
    Stop(SIGKILL);
}

void ChildProcess::Wait(int options) {
    if (int status = 0; !_exitCode && waitpid(_pid, &status, options) == _pid) {
        // Death by signal follows the shell's custom: SIGKILL, 9, gives 137.
        _exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
}

} // namespace Qel::Testing
