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
    /// The links that were refused, or whose program has ended without showing them, since the last call.
    virtual std::vector<std::string> TakeUnopened() { return {}; }
};

/// Hands "http", "https" and "mailto" links to the desktop's opener as a single argument; no shell sees them.
class DesktopUrlOpener final : public IUrlOpener {
public:
    explicit DesktopUrlOpener(std::string program = "xdg-open");
    ~DesktopUrlOpener() override;

    bool Open(const std::string& url) override;
    /// The desktop's opener ends with a failure when no program takes the link, such as a desktop without a browser.
    std::vector<std::string> TakeUnopened() override;

private:
    struct Child {
        int pid = 0;
        std::string url;
    };

    void ReapFinished();

    std::string _program;
    std::vector<Child> _children;
    std::vector<std::string> _unopened;
};

} // namespace Qel::Platform
