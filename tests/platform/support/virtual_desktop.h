#pragma once

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Qel::Testing {

/// Where the X server has put a window, which is what the player sees: in pixels from the display's top left, with
/// the frame that a window manager draws around it.
struct WindowGeometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int frameLeft = 0;
    int frameRight = 0;
    int frameTop = 0;
    int frameBottom = 0;

    /// Of the first window whose name has that text; all zero when there is none. The position is the window's own
    /// on the display, not that within a window manager's frame.
    static WindowGeometry Of(const std::string& name) {
        WindowGeometry geometry;
        const std::string command = "id=$(xdotool search --name '" + name +
                                    "' 2>/dev/null | head -n 1); [ -n \"$id\" ] && xwininfo -id $id 2>/dev/null && "
                                    "xprop -id $id _NET_FRAME_EXTENTS 2>/dev/null";
        FILE* output = popen(command.c_str(), "r");
        if (output == nullptr) {
            return geometry;
        }
        std::array<char, 256> line{};
        while (fgets(line.data(), line.size(), output) != nullptr) {
            std::sscanf(line.data(), " Absolute upper-left X: %d", &geometry.x);
            std::sscanf(line.data(), " Absolute upper-left Y: %d", &geometry.y);
            std::sscanf(line.data(), " Width: %d", &geometry.width);
            std::sscanf(line.data(), " Height: %d", &geometry.height);
            std::sscanf(line.data(), "_NET_FRAME_EXTENTS(CARDINAL) = %d, %d, %d, %d", &geometry.frameLeft,
                        &geometry.frameRight, &geometry.frameTop, &geometry.frameBottom);
        }
        pclose(output);
        return geometry;
    }

    /// Whether the whole window, frame and all, lies on a display of that size.
    bool LiesOn(int displayWidth, int displayHeight) const {
        return x - frameLeft >= 0 && y - frameTop >= 0 && x + width + frameRight <= displayWidth &&
               y + height + frameBottom <= displayHeight;
    }
};

/// An X server of the test's own, on a free display number: a screen of that size, and with a window manager when
/// asked for, which makes windows full screen, frames them and places them as a desktop does.
class VirtualDesktop {
public:
    explicit VirtualDesktop(const std::string& screen = "1280x720", bool hasWindowManager = false) {
        const std::string depth = screen + "x24";
        std::array<int, 2> ends{};
        EXPECT_EQ(pipe(ends.data()), 0);
        const std::string descriptor = std::to_string(ends[1]);
        const char* arguments[] = {"Xvfb", "-displayfd",  descriptor.c_str(), "-screen",
                                   "0",    depth.c_str(), "-noreset",         nullptr};
        EXPECT_EQ(posix_spawnp(&_server, "Xvfb", nullptr, nullptr, const_cast<char**>(arguments), environ), 0);
        close(ends[1]);
        std::string display = ":";
        for (char digit = 0; read(ends[0], &digit, 1) == 1 && digit != '\n';) {
            display += digit;
        }
        close(ends[0]);
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        if (hasWindowManager) {
            StartWindowManager();
        }
    }

    ~VirtualDesktop() {
        if (_windowManager > 0) {
            kill(_windowManager, SIGTERM);
            waitpid(_windowManager, nullptr, 0);
        }
        if (_server > 0) {
            kill(_server, SIGTERM);
            waitpid(_server, nullptr, 0);
        }
    }

private:
    /// Returns once the manager has taken the screen, which it tells by running its start-up command.
    void StartWindowManager() {
        const std::filesystem::path started =
            std::filesystem::temp_directory_path() / ("lumo-wm-" + std::to_string(getpid()));
        std::filesystem::remove(started);
        const std::string command = "touch " + started.string();
        const char* arguments[] = {"openbox", "--sm-disable", "--startup", command.c_str(), nullptr};
        posix_spawn_file_actions_t quiet{};
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&quiet, 1, 2);
        EXPECT_EQ(posix_spawnp(&_windowManager, "openbox", &quiet, nullptr, const_cast<char**>(arguments), environ), 0);
        posix_spawn_file_actions_destroy(&quiet);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!std::filesystem::exists(started) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_TRUE(std::filesystem::exists(started)) << "the window manager did not start";
        std::filesystem::remove(started);
    }

    pid_t _server = 0;
    pid_t _windowManager = 0;
};

} // namespace Qel::Testing
