// Win32 file and clock calls of the file access (files.h). Paths arrive as
// UTF-8 and are widened for the wide-character API.
//
// Sections: Reading · Writing · Moving and removing · Folder lock · Leftovers ·
// Local time
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <system_error>

#include "platform/files.h"

namespace tidewell::platform {

namespace {

// Why a file could not be opened, in the terms of ReadStatus. A missing file,
// or a missing folder on its way, is NotFound: the first save creates both.
// A file where a folder should be is Failed, as on other systems.
ReadStatus openFailure(const std::string& path, DWORD error) {
    if (error == ERROR_FILE_NOT_FOUND) return ReadStatus::NotFound;
    if (error != ERROR_PATH_NOT_FOUND) return ReadStatus::Failed;
    std::filesystem::path p = PathFromUTF8(path).parent_path();
    for (;;) {
        const DWORD attrs = GetFileAttributesW(p.c_str());
        if (attrs != INVALID_FILE_ATTRIBUTES) {
            return (attrs & FILE_ATTRIBUTE_DIRECTORY) ? ReadStatus::NotFound : ReadStatus::Failed;
        }
        const DWORD e = GetLastError();
        if (e != ERROR_FILE_NOT_FOUND && e != ERROR_PATH_NOT_FOUND) return ReadStatus::Failed;
        const std::filesystem::path up = p.parent_path();
        if (up.empty() || up == p) return ReadStatus::NotFound;  // nothing of the path exists yet
        p = up;
    }
}

}  // namespace

// --- Reading ---

ReadResult ReadFile(const std::string& path, std::size_t maxBytes) {
    ReadResult r;
    HANDLE h = CreateFileW(PathFromUTF8(path).c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        r.status = openFailure(path, GetLastError());
        return r;
    }
    // Only a file on a disk is read; anything else is not a file of ours and
    // might never end.
    if (GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        return r;
    }
    LARGE_INTEGER size{};
    if (GetFileSizeEx(h, &size) && static_cast<unsigned long long>(size.QuadPart) > maxBytes) {
        CloseHandle(h);
        r.status = ReadStatus::TooLarge;
        return r;
    }
    char buf[65536];
    for (;;) {
        DWORD n = 0;
        if (!::ReadFile(h, buf, sizeof buf, &n, nullptr)) {
            CloseHandle(h);
            r.bytes.clear();
            return r;
        }
        if (n == 0) break;
        // The file may have grown since its size was asked.
        if (n > maxBytes - r.bytes.size()) {
            CloseHandle(h);
            r.bytes.clear();
            r.status = ReadStatus::TooLarge;
            return r;
        }
        r.bytes.append(buf, n);
    }
    CloseHandle(h);
    r.status = ReadStatus::Ok;
    return r;
}

// --- Writing ---

bool MakeDirs(const std::string& dir) {
    // Windows has no permission bits of this kind; the folder inherits the
    // user's profile rights.
    std::error_code ec;
    const auto p = PathFromUTF8(dir);
    std::filesystem::create_directories(p, ec);
    return std::filesystem::is_directory(p, ec);
}

std::optional<TempFile> CreateTemp(const std::string& dir, std::string_view prefix, std::string_view suffix) {
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    // The system's random source on Windows; the name only has to be unlikely
    // to exist, CREATE_NEW makes it safe.
    std::random_device rnd;
    std::uniform_int_distribution<int> pick(0, 35);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name(prefix);
        for (int i = 0; i < 10; ++i) name += digits[pick(rnd)];
        name.append(suffix);
        const std::string full = UTF8FromPath(PathFromUTF8(dir) / PathFromUTF8(name));
        // CREATE_NEW makes the file exclusively ours; the default security of
        // the profile folder keeps it to the owner.
        HANDLE h = CreateFileW(PathFromUTF8(full).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) return TempFile{full, reinterpret_cast<intptr_t>(h)};
        if (GetLastError() != ERROR_FILE_EXISTS) return std::nullopt;
    }
    return std::nullopt;
}

bool WriteAndClose(TempFile& f, std::string_view bytes, Durability durability) {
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
    if (ok && durability == Durability::Flushed && !FlushFileBuffers(h)) ok = false;
    if (!CloseHandle(h)) ok = false;
    f.handle = -1;
    return ok;
}

bool RenameOver(const std::string& from, const std::string& to, Durability durability) {
    // Only a file is ever replaced.
    const DWORD attrs = GetFileAttributesW(PathFromUTF8(to).c_str());
    if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY)) return false;
    const DWORD through = durability == Durability::Flushed ? MOVEFILE_WRITE_THROUGH : 0;
    return MoveFileExW(PathFromUTF8(from).c_str(), PathFromUTF8(to).c_str(), MOVEFILE_REPLACE_EXISTING | through) != 0;
}

// --- Moving and removing ---

bool MoveNoReplace(const std::string& from, const std::string& to) {
    // Without MOVEFILE_REPLACE_EXISTING the move fails on an existing name.
    return MoveFileExW(PathFromUTF8(from).c_str(), PathFromUTF8(to).c_str(), MOVEFILE_WRITE_THROUGH) != 0;
}

bool RemoveFile(const std::string& path) { return DeleteFileW(PathFromUTF8(path).c_str()) != 0; }

// --- Folder lock ---

// Folders are not locked here: a temporary file that a writer still holds
// open cannot be deleted, and the age covers the moment between its closing
// and its rename.
FolderLock FolderLock::Shared(const std::string&) { return {}; }
FolderLock FolderLock::TryExclusive(const std::string&) { return {}; }
FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    handle_ = other.handle_;
    other.handle_ = -1;
    return *this;
}
FolderLock::~FolderLock() = default;

// --- Leftovers ---

bool RemoveAbandoned(const std::string& path, std::chrono::seconds minAge) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(PathFromUTF8(path).c_str(), GetFileExInfoStandard, &data)) return false;
    if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) return false;
    FILETIME nowTime{};
    GetSystemTimeAsFileTime(&nowTime);
    const auto ticks = [](const FILETIME& t) {  // 100-nanosecond units
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    const unsigned long long now = ticks(nowTime), written = ticks(data.ftLastWriteTime);
    const unsigned long long age = static_cast<unsigned long long>(minAge.count()) * 10'000'000ULL;
    // Young, or written "later than now" before the clock was set back.
    if (written > now || now - written < age) return false;
    // A writer holds its file open without sharing until it closes it, so the
    // removal fails while one is still at work.
    return DeleteFileW(PathFromUTF8(path).c_str()) != 0;
}

// --- Local time ---

LocalTime LocalTimeAt(std::time_t t) {
    LocalTime lt;
    localtime_s(&lt.tm, &t);
    std::tm utc{};
    gmtime_s(&utc, &t);
    // The offset is the local wall clock read back as if it were UTC.
    std::tm local = lt.tm;
    lt.offsetSeconds = static_cast<int>(_mkgmtime(&local) - _mkgmtime(&utc));
    return lt;
}

}  // namespace tidewell::platform
