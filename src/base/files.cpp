/*
 * Reads and writes whole files, finds the program's folders, and ties folder locks and temporary
 * folders to the life of an object. Text and byte reads share one loop, and both kinds of write go
 * through one draft that is flushed, synced and then renamed. The helper for failures builds its
 * message from `errno`, so it must be called before anything else can change that value.
 */
#include "base/files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "base/exceptions.h"
#include "base/format.h"

namespace Qel::inline Base {
namespace {

namespace Fs = std::filesystem;

using File = std::unique_ptr<std::FILE, decltype(&std::fclose)>;

[[noreturn]] void Fail(std::string_view verb, const Fs::path& path) {
    const std::string reason = std::generic_category().message(errno);
    throw IOException(Format("Can't {0} {1}: {2}", verb, path.string(), reason));
}

} // namespace

std::string Files::ReadText(const Fs::path& path) {
    const File file(std::fopen(path.c_str(), "rbe"), std::fclose);
    if (!file) {
        Fail("read", path);
    }
    std::string text;
    char buffer[16384];
    while (const auto count = std::fread(buffer, 1, sizeof buffer, file.get())) {
        text.append(buffer, count);
    }
    // `fread` returns 0 both at the end and on an error, so only the stream's flag tells a whole
    // file from a cut one.
    if (std::ferror(file.get())) {
        Fail("read", path);
    }
    return text;
}

Bytes Files::ReadBytes(const Fs::path& path) {
    const auto text = ReadText(path);
    return {text.begin(), text.end()};
}

void Files::WriteAtomically(const Fs::path& path, ByteSpan bytes) {
    std::error_code reportedByOpen;
    // A failure here is left for `fopen` to report, since the draft can't be opened without its
    // folder.
    Fs::create_directories(path.parent_path(), reportedByOpen);
    const std::string draft = path.string() + ".tmp";
    File file(std::fopen(draft.c_str(), "wbe"), std::fclose);
    // `fwrite` returns 0 for an empty block, so an empty file counts as written without a call.
    const bool written = file && (bytes.empty() || std::fwrite(bytes.data(), bytes.size(), 1, file.get()) == 1);
    // The order matters: the bytes leave the stream's buffer, reach the disk, and only then take
    // the old file's name. Each step runs only if those before it worked.
    if (!written || std::fflush(file.get()) != 0 || fsync(fileno(file.get())) != 0 ||
        std::rename(draft.c_str(), path.c_str()) != 0) {
        // The draft goes too, so that no half-written file is left beside the old one; the reason is the first error's.
        const int reason = errno;
        if (file) {
            file.reset();
            std::remove(draft.c_str());
        }
        errno = reason;
        Fail("write", path);
    }
}

void Files::WriteAtomically(const Fs::path& path, std::string_view text) {
    WriteAtomically(path, Text::AsBytes(text));
}

Fs::path Files::ContentFolder() {
    const auto program = Fs::read_symlink("/proc/self/exe");
    // Stops at the root without testing it: /opt/a/bin/game tries /opt/a/bin, /opt/a and /opt.
    for (auto folder = program.parent_path(); folder.has_relative_path(); folder = folder.parent_path()) {
        if (Fs::is_directory(folder / "content")) {
            return folder / "content";
        }
    }
    throw IOException(Format("There is no content folder above {0}", program.string()));
}

namespace {

/// The game's folder under the base directory that `variable` names, or under its default in the home folder.
Fs::path UserFolder(const char* variable, const char* underHome, std::string_view purpose) {
    // An empty or relative value counts as unset.
    if (const char* base = std::getenv(variable); base && Fs::path(base).is_absolute()) {
        return Fs::path(base) / "lumo";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return Fs::path(home) / underHome / "lumo";
    }
    throw IOException(Format("Neither {0} nor HOME is set, so there is nowhere {1}", variable, purpose));
}

} // namespace

Fs::path Files::DataFolder() {
    return UserFolder("XDG_DATA_HOME", ".local/share", "to save");
}

Fs::path Files::StateFolder() {
    return UserFolder("XDG_STATE_HOME", ".local/state", "to keep the log");
}

FolderLock::FolderLock(const Fs::path& folder) {
    std::error_code ignored;
    Fs::create_directories(folder, ignored);
    // `O_CLOEXEC` keeps a program started from here from inheriting the descriptor and holding the
    // lock on.
    _descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (_descriptor < 0) {
        Fail("open", folder);
    }
    if (flock(_descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        // The destructor doesn't run when the constructor throws, so the descriptor is closed by
        // hand.
        close(_descriptor);
        throw IOException(Format("{0} is in use by a game that is already running", folder.string()));
    }
}

FolderLock::~FolderLock() {
    close(_descriptor);
}

TemporaryFolder::TemporaryFolder() {
    // `mkdtemp` writes the chosen name over the X's in place.
    std::string pattern = Fs::temp_directory_path() / "lumo-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        Fail("create", pattern);
    }
    _path = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    Fs::remove_all(_path, ignored);
}

} // namespace Qel::inline Base
