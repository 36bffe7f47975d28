// POSIX file and clock calls of the settings store.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "settings/sys.h"

namespace tidewell::settings::sys {

namespace {

bool isDir(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

ReadResult readFile(const std::string& path) {
    ReadResult r;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        r.status = errno == ENOENT ? ReadStatus::NotFound : ReadStatus::Failed;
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
        r.bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    r.status = ReadStatus::Ok;
    return r;
}

bool makeDirs(const std::string& dir) {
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

std::optional<TempFile> createTemp(const std::string& dir, std::string_view prefix,
                                   std::string_view suffix) {
    std::string pattern = dir;
    if (pattern.empty()) pattern = ".";
    if (pattern.back() != '/') pattern += '/';
    pattern.append(prefix).append("XXXXXX").append(suffix);
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    // mkstemps creates the file with mode 0600 and opens it exclusively.
    const int fd = ::mkostemps(buf.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    return TempFile{std::string(buf.data()), fd};
}

bool writeSyncClose(TempFile& f, std::string_view bytes) {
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
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    f.handle = -1;
    return ok;
}

bool replaceFile(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0) return false;
    // The new directory entry survives a power cut only once the folder is
    // flushed too. The file is already in place, so a failure here is not one
    // of the save.
    std::string dir = std::filesystem::path(to).parent_path().string();
    if (dir.empty()) dir = ".";
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool moveNoReplace(const std::string& from, const std::string& to) {
    // A hard link fails on an existing name; the old name is then dropped.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    if (::unlink(from.c_str()) != 0) {
        ::unlink(to.c_str());
        return false;
    }
    return true;
}

bool removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

LocalTime localTime(std::time_t t) {
    LocalTime lt;
    ::localtime_r(&t, &lt.tm);
    lt.offsetSeconds = static_cast<int>(lt.tm.tm_gmtoff);
    return lt;
}

}  // namespace tidewell::settings::sys
