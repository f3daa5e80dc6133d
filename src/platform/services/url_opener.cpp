#include "platform/services/url_opener.h"

#include <algorithm>
#include <array>
#include <string_view>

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
        return false;
    }
    ReapFinished();
    std::string argument = url;
    const std::array<char*, 3> arguments{_program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, _program.c_str(), nullptr, nullptr, arguments.data(), environ) != 0) {
        return false;
    }
    _children.push_back(child);
    return true;
}

void DesktopUrlOpener::ReapFinished() {
    std::erase_if(_children, [](int child) { return waitpid(child, nullptr, WNOHANG) != 0; });
}

} // namespace Qel::Platform
