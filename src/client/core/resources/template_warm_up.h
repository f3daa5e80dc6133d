#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "shared/foundation/resources.h"

namespace Qel::Lumo::Client {

/// Loads templates before their first use, one at a time, so that the frame that opens a view only copies its
/// template. Keeps them loaded while it lives. A template that cannot be loaded is skipped: the view that needs it
/// reports the failure when it opens.
class TemplateWarmUp {
public:
    TemplateWarmUp(IResourceContextManager& resources, std::string resourceContext, std::vector<std::string> paths);
    TemplateWarmUp(const TemplateWarmUp&) = delete;
    TemplateWarmUp& operator=(const TemplateWarmUp&) = delete;
    ~TemplateWarmUp() { Release(); }

    bool IsDone() const { return _next == _paths.size(); }
    /// Loads the next template; does nothing once all are loaded.
    void Step();
    void LoadAll();
    /// Lets go of the templates and loads no more. The context's cache may keep them a while longer.
    void Release();

private:
    IResourceContextManager& _resources;
    std::string _resourceContext;
    std::vector<std::string> _paths;
    std::size_t _next = 0;
    std::vector<ResourceHolder> _held;
};

} // namespace Qel::Lumo::Client
