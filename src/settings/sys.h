// The few file-system and clock calls of the store that differ per operating
// system (sys_linux.cpp, sys_windows.cpp). Paths are UTF-8 text.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace tidewell::settings::sys {

enum class ReadStatus { Ok, NotFound, Failed };

struct ReadResult {
    ReadStatus status = ReadStatus::Failed;
    std::string bytes;
};

// The whole file. NotFound when the file or a folder on its way is missing
// (the first save creates them); a path through a file, anything but a
// regular file in its place (a folder, a FIFO, a device) or a denied read is
// Failed. Never waits for a writer: a FIFO is refused without being opened
// for a blocking read.
ReadResult readFile(const std::string& path);

// Creates the folder and its missing parents (rwxr-xr-x where permissions
// exist); true when the folder exists afterwards.
bool makeDirs(const std::string& dir);

// An open, new, empty file "<dir>/<prefix><random><suffix>", readable and
// writable by the owner only. While it is open no other process can take it
// for abandoned (see removeAbandoned).
struct TempFile {
    std::string path;
    intptr_t handle = -1;
};
std::optional<TempFile> createTemp(const std::string& dir, std::string_view prefix,
                                   std::string_view suffix);

// Writes all bytes, flushes them to the disk and closes the file; the file
// is closed whatever happens.
bool writeSyncClose(TempFile& f, std::string_view bytes);

// Renames from over to (replacing it) in one step, and makes the rename itself
// durable where the system needs that. Fails without touching to when to is
// there but is not a regular file (a folder, a FIFO, a device).
bool replaceFile(const std::string& from, const std::string& to);

// Moves from to the new name to, failing when to already exists, so that an
// earlier file under that name is never lost. Works on file systems without
// hard links too.
bool moveNoReplace(const std::string& from, const std::string& to);

// A lock on the settings folder. Every save holds it shared from before it
// creates its temporary file until that file is renamed or removed, so a
// Load that holds it exclusively knows that no save of any running copy is
// under way there: every temporary file left in the folder is then abandoned,
// however young. Released when the object goes. Where folders cannot be
// locked (Windows, some network file systems) Held() is false and the age of
// a temporary file has to tell instead.
class FolderLock {
public:
    // Waits a little while a Load holds the folder; gives up after about two
    // seconds rather than block the program.
    static FolderLock Shared(const std::string& dir);
    // Never waits.
    static FolderLock TryExclusive(const std::string& dir);

    FolderLock() = default;
    FolderLock(FolderLock&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    bool Held() const { return handle_ != -1; }

private:
    explicit FolderLock(intptr_t handle) : handle_(handle) {}
    intptr_t handle_ = -1;
};

// Removes a file; false when it could not be removed.
bool removeFile(const std::string& path);

// Removes a temporary file left by a writer that is gone: only a regular file
// (not a link) last written at least minAge ago that no process still holds
// open from createTemp. True when it was removed.
bool removeAbandoned(const std::string& path, std::chrono::seconds minAge);

// The local time of t and its offset from UTC in seconds.
struct LocalTime {
    std::tm tm{};
    int offsetSeconds = 0;
};
LocalTime localTime(std::time_t t);

}  // namespace tidewell::settings::sys
