// Win32 file and clock calls of the settings store. Paths arrive as UTF-8
// and are widened for the wide-character API.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <system_error>

#include "settings/sys.h"

namespace tidewell::settings::sys {

namespace {

std::filesystem::path widen(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string narrow(const std::filesystem::path& p) {
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

}  // namespace

ReadResult readFile(const std::string& path) {
    ReadResult r;
    HANDLE h = CreateFileW(widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        r.status = GetLastError() == ERROR_FILE_NOT_FOUND ? ReadStatus::NotFound : ReadStatus::Failed;
        return r;
    }
    char buf[65536];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(h, buf, sizeof buf, &n, nullptr)) {
            CloseHandle(h);
            r.bytes.clear();
            return r;
        }
        if (n == 0) break;
        r.bytes.append(buf, n);
    }
    CloseHandle(h);
    r.status = ReadStatus::Ok;
    return r;
}

bool makeDirs(const std::string& dir) {
    // Windows has no permission bits of this kind; the folder inherits the
    // user's profile rights.
    std::error_code ec;
    const auto p = widen(dir);
    std::filesystem::create_directories(p, ec);
    return std::filesystem::is_directory(p, ec);
}

std::optional<TempFile> createTemp(const std::string& dir, std::string_view prefix,
                                   std::string_view suffix) {
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    // The system's random source on Windows; the name only has to be unlikely
    // to exist, CREATE_NEW makes it safe.
    std::random_device rnd;
    std::uniform_int_distribution<int> pick(0, 35);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name(prefix);
        for (int i = 0; i < 10; ++i) name += digits[pick(rnd)];
        name.append(suffix);
        const std::string full = narrow(widen(dir) / widen(name));
        // CREATE_NEW makes the file exclusively ours; the default security of
        // the profile folder keeps it to the owner.
        HANDLE h = CreateFileW(widen(full).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) return TempFile{full, reinterpret_cast<intptr_t>(h)};
        if (GetLastError() != ERROR_FILE_EXISTS) return std::nullopt;
    }
    return std::nullopt;
}

bool writeSyncClose(TempFile& f, std::string_view bytes) {
    HANDLE h = reinterpret_cast<HANDLE>(f.handle);
    if (f.handle == -1) return false;
    bool ok = true;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        DWORD n = 0;
        if (!WriteFile(h, bytes.data() + done, chunk, &n, nullptr) || n == 0) ok = false;
        else done += n;
    }
    if (ok && !FlushFileBuffers(h)) ok = false;
    if (!CloseHandle(h)) ok = false;
    f.handle = -1;
    return ok;
}

bool replaceFile(const std::string& from, const std::string& to) {
    return MoveFileExW(widen(from).c_str(), widen(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool moveNoReplace(const std::string& from, const std::string& to) {
    // Without MOVEFILE_REPLACE_EXISTING the move fails on an existing name.
    return MoveFileExW(widen(from).c_str(), widen(to).c_str(), MOVEFILE_WRITE_THROUGH) != 0;
}

bool removeFile(const std::string& path) { return DeleteFileW(widen(path).c_str()) != 0; }

LocalTime localTime(std::time_t t) {
    LocalTime lt;
    localtime_s(&lt.tm, &t);
    std::tm utc{};
    gmtime_s(&utc, &t);
    // The offset is the local wall clock read back as if it were UTC.
    std::tm local = lt.tm;
    lt.offsetSeconds = static_cast<int>(_mkgmtime(&local) - _mkgmtime(&utc));
    return lt;
}

}  // namespace tidewell::settings::sys
