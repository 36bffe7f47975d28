// POSIX file and clock calls of the file access (files.h).
//
// Sections: Reading · Writing · Moving and removing · Folder lock · Leftovers ·
// Local time
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

#include "platform/files.h"

namespace tidewell::platform {

namespace {

bool isDir(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

// --- Reading ---

ReadResult ReadFile(const std::string& path, std::size_t maxBytes) {
    ReadResult r;
    // Looked at before it is opened: opening a FIFO waits for a writer, and a
    // device may answer forever.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        r.status = errno == ENOENT ? ReadStatus::NotFound : ReadStatus::Failed;
        return r;
    }
    if (!S_ISREG(st.st_mode)) return r;
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        r.status = ReadStatus::TooLarge;
        return r;
    }
    // O_NONBLOCK in case the name was changed into a FIFO since; it does not
    // change how a regular file reads.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        r.status = errno == ENOENT ? ReadStatus::NotFound : ReadStatus::Failed;
        return r;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return r;
    }
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            r.bytes.clear();
            return r;
        }
        if (n == 0) break;
        // The file may have grown since it was looked at.
        if (static_cast<std::size_t>(n) > maxBytes - r.bytes.size()) {
            ::close(fd);
            r.bytes.clear();
            r.status = ReadStatus::TooLarge;
            return r;
        }
        r.bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    r.status = ReadStatus::Ok;
    return r;
}

// --- Writing ---

bool MakeDirs(const std::string& dir) {
    if (dir.empty()) return false;
    if (isDir(dir)) return true;
    // Create from the top down so every new folder gets the same mode.
    std::filesystem::path p(dir);
    std::filesystem::path partial;
    for (const auto& part : p) {
        partial /= part;
        const std::string s = partial.string();
        if (s.empty() || isDir(s)) continue;
        if (::mkdir(s.c_str(), 0755) != 0 && !(errno == EEXIST && isDir(s))) return false;
    }
    return isDir(dir);
}

std::optional<TempFile> CreateTemp(const std::string& dir, std::string_view prefix, std::string_view suffix) {
    std::string pattern = dir;
    if (pattern.empty()) pattern = ".";
    if (pattern.back() != '/') pattern += '/';
    pattern.append(prefix).append("XXXXXX").append(suffix);
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    // mkstemps creates the file with mode 0600 and opens it exclusively.
    const int fd = ::mkostemps(buf.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // Held until the file is closed (or the writer dies): the mark of a file
    // still being written. Where locks are not supported the age alone tells.
    ::flock(fd, LOCK_EX | LOCK_NB);
    return TempFile{std::string(buf.data()), fd};
}

bool WriteAndClose(TempFile& f, std::string_view bytes, Durability durability) {
    const int fd = static_cast<int>(f.handle);
    if (fd < 0) return false;
    bool ok = true;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<size_t>(n);
    }
    if (ok && durability == Durability::Flushed && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    f.handle = -1;
    return ok;
}

bool RenameOver(const std::string& from, const std::string& to, Durability durability) {
    // A rename would put the file in the place of a FIFO or a device node;
    // whatever stands there is not ours to replace.
    struct stat st {};
    if (::stat(to.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
    if (std::rename(from.c_str(), to.c_str()) != 0) return false;
    if (durability != Durability::Flushed) return true;
    // The new directory entry survives a power cut only once the folder is
    // flushed too. The file is already in place, so a failure here is not one
    // of the write.
    std::string dir = std::filesystem::path(to).parent_path().string();
    if (dir.empty()) dir = ".";
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

// --- Moving and removing ---

bool MoveNoReplace(const std::string& from, const std::string& to) {
    // One step that refuses an existing name, where the kernel and the file
    // system offer it (network and some FUSE file systems do not).
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
    // Otherwise a hard link, which fails on an existing name; the old name is
    // then dropped.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    if (::unlink(from.c_str()) != 0) {
        ::unlink(to.c_str());
        return false;
    }
    return true;
}

bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

// --- Folder lock ---

namespace {

int openFolder(const std::string& dir) {
    return ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

FolderLock FolderLock::Shared(const std::string& dir) {
    const int fd = openFolder(dir);
    if (fd < 0) return {};
    // The exclusive holder clears leftovers only (milliseconds).
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (::flock(fd, LOCK_SH | LOCK_NB) == 0) return FolderLock(fd);
        if (errno != EWOULDBLOCK && errno != EINTR) break;
        ::usleep(10'000);
    }
    ::close(fd);
    return {};
}

FolderLock FolderLock::TryExclusive(const std::string& dir) {
    const int fd = openFolder(dir);
    if (fd < 0) return {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return FolderLock(fd);
    ::close(fd);
    return {};
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        if (handle_ != -1) ::close(static_cast<int>(handle_));
        handle_ = other.handle_;
        other.handle_ = -1;
    }
    return *this;
}

FolderLock::~FolderLock() {
    if (handle_ != -1) ::close(static_cast<int>(handle_));
}

// --- Leftovers ---

bool RemoveAbandoned(const std::string& path, std::chrono::seconds minAge) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // Young, or written "later than now" before the clock was set back.
    if (st.st_mtime > std::time(nullptr) - minAge.count()) return false;
    // Read-write: over NFS the lock is a write lock, refused on a read-only descriptor.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    bool removed = false;
    const bool inUse = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    struct stat opened {};
    // The name must still lead to the file that was looked at.
    if (!inUse && ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &st) == 0 && opened.st_dev == st.st_dev &&
        opened.st_ino == st.st_ino) {
        removed = ::unlink(path.c_str()) == 0;
    }
    ::close(fd);
    return removed;
}

// --- Local time ---

LocalTime LocalTimeAt(std::time_t t) {
    LocalTime lt;
    ::localtime_r(&t, &lt.tm);
    lt.offsetSeconds = static_cast<int>(lt.tm.tm_gmtoff);
    return lt;
}

}  // namespace tidewell::platform
