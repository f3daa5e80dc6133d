#include "content_check.h"

#include <cstdio>
#include <set>

#include <fmt/format.h>

#include "platform/assets/assets.h"

namespace Qel::Lumo {

bool CheckContent(Platform::Assets& assets, const std::string& path) {
    const std::vector<std::string> files = assets.Exists(path) ? std::vector{path} : assets.List(path);
    if (files.empty()) {
        throw IOException(Format("there is no content in '{0}'", (assets.Folder() / path).string()));
    }
    // A fault in a much-used file comes up again with each of its users.
    std::set<std::string> faults;
    for (const std::string& file : files) {
        try {
            assets.Check(file);
        } catch (const std::exception& error) {
            const std::string fault = error.what();
            if (faults.insert(fault).second) {
                fmt::print(stderr, "{}{}\n", fault,
                           fault.starts_with(file + ".") ? "" : " (while loading " + file + ")");
            }
        }
    }
    fmt::print("{} files, {} faults\n", files.size(), faults.size());
    return faults.empty();
}

}
