#pragma once

#include <filesystem>

#include "base/random.h"

namespace Qel::Testing {

/// An empty folder that is removed, with all that it holds, when this dies.
class TemporaryFolder {
public:
    TemporaryFolder() { std::filesystem::create_directory(_path); }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path = std::filesystem::temp_directory_path() / ("lumo-" + Guid::NewGuid().ToString("N"));
};

}
