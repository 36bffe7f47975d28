// File access of the settings store, the diary and the font cache: whole
// files read with a size limit, files replaced whole or not at all, moves
// that never replace, the folder lock that tells leftovers of dead writers
// from files still being written, local time and UTF-8 paths. One
// implementation per OS (files_linux.cpp, files_windows.cpp); what both
// share is in files.cpp. Paths are UTF-8 text everywhere.
//
// Sections: Paths · Reading · Writing · Moving and removing · Folder lock ·
// Leftovers · Local time
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace tidewell::platform {

// --- Paths ---

// A std::string handed to std::filesystem::path directly would be read in
// the Windows code page instead of UTF-8, which breaks folders with letters
// such as š or ć.
inline std::filesystem::path PathFromUTF8(const std::string& s) {
    return std::filesystem::path(std::u8string(s.begin(), s.end()));
}

inline std::string UTF8FromPath(const std::filesystem::path& p) {
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

// The folder a file is in; "." for a bare file name.
std::string FolderOf(const std::string& path);

// The file a symbolic link leads to, through every link on the way; the path
// itself when it is not a link (or a link that loops).
std::string LinkTarget(const std::string& path);

// --- Reading ---

enum class ReadStatus { Ok, NotFound, TooLarge, Failed };

struct ReadResult {
    ReadStatus status = ReadStatus::Failed;
    std::string bytes;  // empty unless Ok
};

inline constexpr std::size_t kNoSizeLimit = std::numeric_limits<std::size_t>::max();

// The whole file, at most maxBytes long (TooLarge beyond). NotFound when the
// file or a folder on its way is missing (a first save creates them); a path
// through a file, anything but a regular file in its place (a folder, a
// FIFO, a device) or a denied read is Failed. Never waits for a writer: a
// FIFO is refused without being opened for a blocking read.
ReadResult ReadFile(const std::string& path, std::size_t maxBytes = kNoSizeLimit);

// Why a file could not be read or written, as far as can be told after the
// fact: for a message that names the cause.
enum class FileTrouble {
    Other,         // none of the below could be seen
    NotRegular,    // a folder, a FIFO, a device or a link to one stands there
    NoPermission,  // the file cannot be read, or the folder or file cannot be written
    DiskFull,      // the disk or the user's quota has no room
    TooLarge,      // longer than the reader takes
};

// The cause's name in a storage error's field ("not_regular", "no_permission",
// "disk_full", "too_large", "other").
std::string TroubleName(FileTrouble t);

// Looks at the path and its folder after a read (writing false) or a write
// failed there.
FileTrouble TroubleAt(const std::string& path, bool writing);

// --- Writing ---

// How far a write is taken before it counts as done.
enum class Durability {
    Flushed,  // file and folder entry on the disk: survives a power cut
    Cached,   // left to the system's cache: survives the program, enough for files that can be made again
};

// Whether a new file can be made in the folder now (it exists, may be
// written, and the disk takes a file): tried with a file that is removed.
bool CanCreateIn(const std::string& dir);

// Creates the folder and its missing parents (rwxr-xr-x where permissions
// exist); true when the folder exists afterwards.
bool MakeDirs(const std::string& dir);

// An open, new, empty file "<dir>/<prefix><random><suffix>", readable and
// writable by the owner only. While it is open no other process can take it
// for abandoned (see RemoveAbandoned).
struct TempFile {
    std::string path;
    intptr_t handle = -1;
};
std::optional<TempFile> CreateTemp(const std::string& dir, std::string_view prefix, std::string_view suffix);

// Writes all bytes, flushes them when asked and closes the file; the file is
// closed whatever happens.
bool WriteAndClose(TempFile& f, std::string_view bytes, Durability durability);

// Renames from over to (replacing it) in one step; with Flushed the rename
// itself is made durable where the system needs that. Fails without touching
// to when to is there but is not a regular file (a folder, a FIFO, a device).
bool RenameOver(const std::string& from, const std::string& to, Durability durability);

// How the temporary files of WriteAtomic are named beside their file.
struct TempNames {
    std::string_view prefix;
    std::string_view suffix;
};

// Puts bytes at path so that a reader, or a program killed at any moment,
// finds the old file whole or the new one whole: the bytes go to a temporary
// file beside it (missing folders are created), which then replaces the
// file. A path that is a symbolic link stays one: the file it leads to is
// replaced, with the temporary file beside that. The folder is held shared (FolderLock) while the temporary file
// exists, so that RemoveLeftoverTemps never takes it for abandoned. False,
// with the old file and no temporary file left, when anything fails.
bool WriteAtomic(const std::string& path, std::string_view bytes, TempNames temps, Durability durability);

// --- Moving and removing ---

// Moves from to the new name to, failing when to already exists, so that an
// earlier file under that name is never lost. Works on file systems without
// hard links too.
bool MoveNoReplace(const std::string& from, const std::string& to);

// Removes a file; false when it could not be removed.
bool RemoveFile(const std::string& path);

// Where a file that cannot be read as it should is kept:
// "<path>.corrupt-YYYYMMDD-HHMMSS" in local time now.
std::string DamagedBackupPath(const std::string& path);

// --- Folder lock ---

// A lock on a folder. Every WriteAtomic holds it shared from before it
// creates its temporary file until that file is renamed or removed, so that
// one who holds it exclusively knows that no write of any running program
// is under way there: every temporary file left in the folder is then
// abandoned, however young. Released when the object goes. Where folders
// cannot be locked (Windows, some network file systems) Held() is false and
// the age of a temporary file has to tell instead.
class FolderLock {
public:
    // Waits a little while the folder is held exclusively; gives up after
    // about two seconds rather than block the program.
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

// --- Leftovers ---

// Removes a temporary file left by a writer that is gone: only a regular file
// (not a link) last written at least minAge ago that no process still holds
// open from CreateTemp. True when it was removed.
bool RemoveAbandoned(const std::string& path, std::chrono::seconds minAge);

// Removes the temporary files that writes which never finished (the program
// was killed, the power went) left in dir. With the folder held exclusively
// no write is under way and every one of them goes at once; otherwise only
// those older than minAgeWhileWriting and held open by nobody.
void RemoveLeftoverTemps(const std::string& dir, TempNames temps, std::chrono::seconds minAgeWhileWriting);

// --- Local time ---

// The local time of t and its offset from UTC in seconds.
struct LocalTime {
    std::tm tm{};
    int offsetSeconds = 0;
};
LocalTime LocalTimeAt(std::time_t t);

}  // namespace tidewell::platform
