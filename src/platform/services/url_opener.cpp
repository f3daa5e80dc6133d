#include "platform/services/url_opener.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Qel::Platform {
namespace {

constexpr std::array<std::string_view, 3> AllowedSchemes{"http://", "https://", "mailto:"};

} // namespace

DesktopUrlOpener::DesktopUrlOpener(std::string program) : _program(std::move(program)) {}

DesktopUrlOpener::~DesktopUrlOpener() {
    ReapFinished();
}

bool DesktopUrlOpener::Open(const std::string& url) {
    if (std::ranges::none_of(AllowedSchemes, [&url](std::string_view scheme) { return url.starts_with(scheme); })) {
        _unopened.push_back(url);
        return false;
    }
    ReapFinished();
    std::string argument = url;
    const std::array<char*, 3> arguments{_program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, _program.c_str(), nullptr, nullptr, arguments.data(), environ) != 0) {
        _unopened.push_back(url);
        return false;
    }
    _children.push_back({child, url});
    return true;
}

std::vector<std::string> DesktopUrlOpener::TakeUnopened() {
    ReapFinished();
    return std::exchange(_unopened, {});
}

void DesktopUrlOpener::ReapFinished() {
    std::erase_if(_children, [this](const Child& child) {
        int status = 0;
        const pid_t ended = waitpid(child.pid, &status, WNOHANG);
        if (ended == 0) {
            return false;
        }
        if (ended < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            _unopened.push_back(child.url);
        }
        return true;
    });
}

} // namespace Qel::Platform
