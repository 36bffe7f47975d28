// The only OS-specific services of the program, one implementation per OS
// (platform_linux.cpp, platform_windows.cpp) behind this header.
//
// Sections: Folders, locale and links · The desktop ·
// Helpers shared by the implementations, tested on their own ·
// Ending from outside the window
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tidewell::platform {

// --- Folders, locale and links ---

// A path, or the reason the platform cannot give one.
struct PathResult {
    std::string path;
    std::optional<std::string> error;
};

// The user's configuration folder: on Linux $XDG_CONFIG_HOME or ~/.config,
// on Windows the roaming application-data folder.
PathResult ConfigDir();

// The user's folder for caches (files the program can make again): on Linux
// $XDG_CACHE_HOME or ~/.cache, on Windows the local application-data folder.
PathResult CacheDir();

// The folder a file dialog of ours starts in: on Linux the home folder, on
// Windows the user's Documents folder.
PathResult DocumentsDir();

// The folder a portable copy keeps its settings, diary and font cache in:
// "data" beside the program when an empty file named "portable" lies beside
// it (the portable zip holds both); none for an installed program. The
// folder may not exist yet. Windows only: on Linux always none.
std::optional<std::string> PortableDataDir();

// The system locale as a language tag ("hr-HR", "en-GB"); "en-GB" when the
// system names none.
std::string SystemLocale();

// Opens an http or https address in the default browser without a shell;
// gives the reason when it cannot. Never waits for the browser: a launcher
// that gives up only after the call has returned (no browser found) calls
// onLateFailure once with its reason, from another thread.
std::optional<std::string> OpenURL(const std::string& url,
                                   std::function<void(const std::string& reason)> onLateFailure = {});

// Says why the program cannot start where the person who started it sees it:
// a message box on Windows (started from a menu, nobody sees a console), the
// error stream on Linux (no display may be there to show anything on).
void ShowStartError(const std::string& title, const std::string& text);

// Operating-system name ("Linux", "Windows") and version text.
std::string OSName();
std::string OSVersion();

// --- The desktop ---

enum class Appearance { Light, Dark };

// The desktop's current light or dark preference (light when unknown).
Appearance DesktopAppearance();

// Calls listener (possibly off the event thread) whenever the desktop's
// preference changes. Gives false when changes cannot be watched.
bool WatchAppearance(std::function<void(Appearance)> listener);

// How the text caret blinks on this desktop.
struct CaretBlinking {
    double On = 0.8;        // seconds shown in each blink; 0: it does not blink
    double Off = 0.4;       // seconds hidden in each blink
    double StopAfter = 10;  // seconds without typing after which it stays shown; 0: never
};

// The desktop's caret blinking (the desktop's usual one when it names none).
// May ask the desktop over a slow channel: call it off the event thread.
CaretBlinking CaretBlink();

// --- Helpers shared by the implementations, tested on their own ---

// The blinking of a GNOME-style desktop's settings: whether the caret
// blinks, the length of one blink (shown two thirds of it) in milliseconds
// and the seconds after which it stops; values out of range keep the usual ones.
CaretBlinking CaretBlinkFromDesktop(bool blinks, int cycleMs, int timeoutSeconds);

// The language tag for the values of LC_ALL, LC_MESSAGES and LANG (null or
// empty when unset), the first one set winning: "hr_HR.UTF-8" gives
// "hr-HR"; "C", "POSIX" and nothing at all give "en-GB".
std::string LocaleTag(const char* lcAll, const char* lcMessages, const char* lang);

// Why the address may not be handed to the browser, or nothing when it is
// an http or https address without blanks or control characters.
std::optional<std::string> CheckWebURL(const std::string& url);

// --- Ending from outside the window ---

// Catches the requests to end the program that come from outside its window:
// SIGTERM, SIGINT and SIGHUP (the end of a desktop session) on Linux; the end
// of the Windows session (WM_QUERYENDSESSION, WM_ENDSESSION; see
// WatchSessionEnd) and a console's Ctrl+C or close. Call first thing in main,
// before any other thread starts. Until SetEndHandler gives a handler, a
// request ends the program at once (nothing has been opened yet); a second
// request while the first is handled does too.
void CatchEndRequests();

// now is false when the program is asked to end soon: the handler asks the
// event loop to quit (it runs on a thread of its own). now is true when the
// process ends as soon as the handler returns (the Windows session ends): it
// closes what must be closed there and then, on the event thread.
void SetEndHandler(std::function<void(bool now)> handler);

// Windows: has the program's window (the top-level window of the calling
// thread, which is the event thread) tell the handler when the session
// ends. Call once the window is open. Nothing elsewhere.
void WatchSessionEnd();

// Windows: DLLs that are loaded later by name come from the system folders
// only, never from the program's folder or the current one. Nothing
// elsewhere.
void LoadLibrariesFromSystemOnly();

// Windows: marks the program as running for as long as the process lives,
// with the named mutex kRunningMutex in the session (Local\ namespace) and across
// sessions (Global\ namespace), which the installer and the uninstaller look for:
// they neither replace nor remove a running program. Nothing elsewhere (a
// package manager replaces a running Linux program safely).
inline constexpr const char* kRunningMutex = "Tidewell.Running";
void MarkRunning();

}  // namespace tidewell::platform
