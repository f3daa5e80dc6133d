#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Qel::Testing {

/// An X server of the test's own, on a free display number.
class VirtualDesktop {
public:
    VirtualDesktop() {
        std::array<int, 2> ends{};
        EXPECT_EQ(pipe(ends.data()), 0);
        const std::string descriptor = std::to_string(ends[1]);
        const char* arguments[] = {"Xvfb", "-displayfd",  descriptor.c_str(), "-screen",
                                   "0",    "1280x720x24", "-noreset",         nullptr};
        EXPECT_EQ(posix_spawnp(&_server, "Xvfb", nullptr, nullptr, const_cast<char**>(arguments), environ), 0);
        close(ends[1]);
        std::string display = ":";
        for (char digit = 0; read(ends[0], &digit, 1) == 1 && digit != '\n';) {
            display += digit;
        }
        close(ends[0]);
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }

    ~VirtualDesktop() {
        if (_server > 0) {
            kill(_server, SIGTERM);
            waitpid(_server, nullptr, 0);
        }
    }

private:
    pid_t _server = 0;
};

} // namespace Qel::Testing
