#pragma once

#include <filesystem>
#include <string>

#include "base/files.h"

namespace Qel::Testing {

/// A content folder that holds all shipped content, and the files that a test adds under "Test/".
class ContentSandbox {
public:
    ContentSandbox() {
        for (const auto& entry : std::filesystem::directory_iterator(Files::ContentFolder())) {
            std::filesystem::create_symlink(entry.path(), Folder() / entry.path().filename());
        }
    }

    const std::filesystem::path& Folder() const { return _folder.Path(); }

    /// Returns the asset's path, "Test/<name>".
    std::string Add(const std::string& name, const std::string& yaml) const {
        Files::WriteAtomically(Folder() / "Test" / (name + ".yaml"), yaml);
        return "Test/" + name;
    }

private:
    TemporaryFolder _folder;
};

} // namespace Qel::Testing
