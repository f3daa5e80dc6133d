#pragma once

#include <string>
#include <vector>

namespace Qel::Platform {

/// Shows web pages and mail drafts in the player's own programs.
class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    /// False when the link is refused or nothing could be started for it.
    virtual bool Open(const std::string& url) = 0;
};

/// Hands "http", "https" and "mailto" links to the desktop's opener as a single argument; no shell sees them.
class DesktopUrlOpener final : public IUrlOpener {
public:
    explicit DesktopUrlOpener(std::string program = "xdg-open");
    ~DesktopUrlOpener() override;

    bool Open(const std::string& url) override;

private:
    void ReapFinished();

    std::string _program;
    std::vector<int> _children;
};

} // namespace Qel::Platform
