#include "content_check.h"

#include <cstdio>
#include <set>

#include <fmt/format.h>

#include "backend/expressions/compile_tables.h"
#include "platform/assets/assets.h"

namespace Qel::Lumo {
namespace {

/// Tables refer to one another, so they are checked all together.
void CheckTables(const std::filesystem::path& folder, std::set<std::string>& faults) {
    try {
        Backend::CompileTables(folder);
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        std::ranges::copy(Text::Split(error.what(), '\n'), std::inserter(faults, faults.end()));
    }
}

} // namespace

bool CheckContent(Platform::Assets& assets, const std::string& path) {
    const std::vector<std::string> files = assets.Exists(path) ? std::vector{path} : assets.List(path);
    if (files.empty()) {
        throw IOException(Format("there is no content in '{0}'", (assets.Folder() / path).string()));
    }
    // A fault in a much-used file comes up again with each of its users.
    std::set<std::string> faults;
    const auto isTable = [](const std::string& file) { return file.starts_with("Tables/"); };
    if (std::ranges::any_of(files, isTable)) {
        CheckTables(assets.Folder() / "Tables", faults);
    }
    for (const std::string& file : files) {
        if (isTable(file)) {
            continue;
        }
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

} // namespace Qel::Lumo
