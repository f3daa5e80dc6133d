#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

#include "base/files.h"
#include "base/maybe.h"

namespace Qel::Testing {

/// One of the built programs, running. It is killed when this dies, and a failed test shows what it said. A
/// sanitizer's report fails the test.
class ChildProcess {
public:
    ChildProcess(const std::string& program, std::vector<std::string> arguments);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    /// Both of its streams, so far.
    std::string Output() const;
    /// What it holds in memory now, in bytes.
    std::size_t ResidentMemory() const;
    bool HasSaid(std::string_view text) const { return Output().find(text) != std::string::npos; }
    /// None while it runs; 128 and the number for one that a signal ended.
    Maybe<int> ExitCode();

    void Signal(int number) const;
    /// Sends the signal, waits for the end and gives the exit code.
    int Stop(int signal);
    void Kill();

private:
    void Wait(int options);

    const std::string _program;
    const TemporaryFolder _folder;
    pid_t _pid = 0;
    Maybe<int> _exitCode;
};

} // namespace Qel::Testing
