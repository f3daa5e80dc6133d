#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/text.h"

namespace Qel::inline Base {

/// Whole files. Failures throw `IOException` with the path.
namespace Files {

std::string ReadText(const std::filesystem::path& path);
Bytes ReadBytes(const std::filesystem::path& path);

/// Writes through "<path>.tmp" and makes missing folders. After a crash the file is either the old or the new one.
void WriteAtomically(const std::filesystem::path& path, ByteSpan bytes);
void WriteAtomically(const std::filesystem::path& path, std::string_view text);

/// The nearest "content" folder at or above the running program.
std::filesystem::path ContentFolder();

/// Where saved data goes: `$XDG_DATA_HOME/lumo`, by default `~/.local/share/lumo`.
std::filesystem::path DataFolder();

/// Where the log goes: `$XDG_STATE_HOME/lumo`, by default `~/.local/state/lumo`.
std::filesystem::path StateFolder();

} // namespace Files

/// Keeps other processes, and other locks in this one, out of a folder. The system lets go of it after a crash too.
class FolderLock {
public:
    /// Makes the folder if it is missing. Throws `IOException` if it is taken.
    explicit FolderLock(const std::filesystem::path& folder);
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

private:
    int _descriptor;
};

/// A new empty folder, removed with its contents when this dies.
class TemporaryFolder {
public:
    TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

} // namespace Qel::inline Base
