// Windows implementation of the platform services: the roaming AppData
// folder, the user's locale name, ShellExecuteW for addresses, RtlGetVersion
// for the version and the AppsUseLightTheme setting for light or dark.
//
// Sections: Helpers · Folders, locale and system · Desktop appearance ·
// Ending from outside the window
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/appearance_watch.h"
#include "platform/platform.h"

namespace tidewell::platform {

// --- Helpers ---

namespace {

std::string toUTF8(const wchar_t* w) {
    if (!w || !*w) return "";
    int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return "";
    std::string s(static_cast<std::size_t>(n - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
    return s;
}

std::wstring toWide(const std::string& s) {
    if (s.empty()) return L"";
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, s.c_str(), -1, nullptr, 0);
    if (n <= 1) return L"";
    std::wstring w(static_cast<std::size_t>(n - 1), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, s.c_str(), -1, w.data(), n);
    return w;
}

struct OSVersionInfo {
    unsigned long major = 0, minor = 0, build = 0;
    bool ok = false;
};

// RtlGetVersion tells the truth where GetVersionEx answers what the
// program's manifest allows it to know.
OSVersionInfo rtlVersion() {
    using RtlGetVersionFn = LONG(WINAPI*)(PRTL_OSVERSIONINFOW);
    OSVersionInfo v;
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (!ntdll) return v;
    auto fn = reinterpret_cast<RtlGetVersionFn>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
    if (!fn) return v;
    RTL_OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    if (fn(&info) != 0) return v;
    v.major = info.dwMajorVersion;
    v.minor = info.dwMinorVersion;
    v.build = info.dwBuildNumber;
    v.ok = true;
    return v;
}

constexpr const wchar_t* personalizeKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

Appearance readAppearance() {
    DWORD value = 1;
    DWORD size = sizeof(value);
    LSTATUS rc = RegGetValueW(HKEY_CURRENT_USER, personalizeKey, L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr,
                              &value, &size);
    if (rc != ERROR_SUCCESS) return Appearance::Light;
    return value == 0 ? Appearance::Dark : Appearance::Light;
}

using detail::notifyAppearance;
using detail::Watcher;
using detail::watcher;

}  // namespace

// --- Folders, locale and system ---

namespace {

// A folder the shell knows, in UTF-8; `what` names it when it is not known.
PathResult knownFolder(REFKNOWNFOLDERID id, const char* what) {
    PWSTR path = nullptr;
    HRESULT hr = SHGetKnownFolderPath(id, 0, nullptr, &path);
    std::string s = SUCCEEDED(hr) && path ? toUTF8(path) : std::string();
    if (path) CoTaskMemFree(path);
    if (s.empty()) return {"", std::string("the ") + what + " folder is not known"};
    return {s, std::nullopt};
}

}  // namespace

PathResult ConfigDir() { return knownFolder(FOLDERID_RoamingAppData, "roaming application-data"); }

PathResult CacheDir() { return knownFolder(FOLDERID_LocalAppData, "local application-data"); }

PathResult DocumentsDir() { return knownFolder(FOLDERID_Documents, "documents"); }

std::optional<std::string> PortableDataDir() {
    std::wstring exe(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, exe.data(), static_cast<DWORD>(exe.size()));
        if (n == 0) return std::nullopt;
        if (n < exe.size()) {
            exe.resize(n);
            break;
        }
        exe.resize(exe.size() * 2);
    }
    const auto slash = exe.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return std::nullopt;
    const std::wstring dir = exe.substr(0, slash + 1);
    const DWORD marker = GetFileAttributesW((dir + L"portable").c_str());
    if (marker == INVALID_FILE_ATTRIBUTES || (marker & FILE_ATTRIBUTE_DIRECTORY)) return std::nullopt;
    return toUTF8((dir + L"data").c_str());
}

std::string SystemLocale() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    if (GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) == 0) return "en-GB";
    std::string tag = toUTF8(name);
    return tag.empty() ? "en-GB" : tag;
}

// ShellExecuteW hands the address over and reports at once; nothing fails
// later, so onLateFailure is never called.
std::optional<std::string> OpenURL(const std::string& url, std::function<void(const std::string& reason)>) {
    if (auto bad = CheckWebURL(url)) return bad;
    std::wstring w = toWide(url);
    if (w.empty()) return "the address is not valid UTF-8";
    HINSTANCE r = ShellExecuteW(nullptr, L"open", w.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecuteW reports success with a value above 32.
    auto code = reinterpret_cast<INT_PTR>(r);
    if (code <= 32) return "the browser could not be started (ShellExecute error " + std::to_string(code) + ")";
    return std::nullopt;
}

void ShowStartError(const std::string& title, const std::string& text) {
    MessageBoxW(nullptr, toWide(text).c_str(), toWide(title).c_str(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

std::string OSName() {
    OSVersionInfo v = rtlVersion();
    if (v.ok && v.major >= 10 && v.build >= 22000) return "Windows 11";
    return "Windows 10";
}

std::string OSVersion() {
    OSVersionInfo v = rtlVersion();
    if (!v.ok) return "";
    return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.build);
}

Appearance DesktopAppearance() { return readAppearance(); }

CaretBlinking CaretBlink() {
    // The time the caret stays shown and stays hidden; INFINITE: no blink.
    // Windows carets blink for as long as they are shown.
    UINT ms = GetCaretBlinkTime();
    CaretBlinking b;
    b.StopAfter = 0;
    if (ms == INFINITE || ms == 0) {
        b.On = 0;
    } else {
        b.On = b.Off = ms / 1000.0;
    }
    return b;
}

// --- Desktop appearance ---

bool WatchAppearance(std::function<void(Appearance)> listener) {
    Watcher& w = watcher();
    std::lock_guard lock(w.mu);
    if (w.started) {
        if (w.ok) w.listeners.push_back(std::move(listener));
        return w.ok;
    }
    w.started = true;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, personalizeKey, 0, KEY_NOTIFY | KEY_READ, &key) != ERROR_SUCCESS) {
        w.ok = false;
        return false;
    }
    w.ok = true;
    w.listeners.push_back(std::move(listener));
    // A thread for the life of the process waits for changes of the key and
    // tells the listeners when the light/dark value really changed.
    std::thread([key] {
        Appearance last = readAppearance();
        while (RegNotifyChangeKeyValue(key, FALSE, REG_NOTIFY_CHANGE_LAST_SET, nullptr, FALSE) == ERROR_SUCCESS) {
            Appearance now = readAppearance();
            if (now == last) continue;
            last = now;
            notifyAppearance(now);
        }
        RegCloseKey(key);
    }).detach();
    return true;
}

// --- Ending from outside the window ---

namespace {

std::mutex endMutex;
std::function<void(bool)> endHandler;
WNDPROC toolkitProc = nullptr;

std::function<void(bool)> currentEndHandler() {
    std::lock_guard<std::mutex> lock(endMutex);
    return endHandler;
}

// A console's Ctrl+C, Ctrl+Break or close, a logoff or a shutdown seen by a
// console: the program is asked to end, and for a close the system waits
// for this handler (a few seconds) before it ends the process.
BOOL WINAPI consoleEnd(DWORD type) {
    const auto handler = currentEndHandler();
    if (!handler) ExitProcess(1);
    handler(false);
    if (type == CTRL_CLOSE_EVENT || type == CTRL_LOGOFF_EVENT || type == CTRL_SHUTDOWN_EVENT) Sleep(INFINITE);
    return TRUE;
}

// The window procedure put in front of the toolkit's: the session may end
// (the answer is yes: every change is already on the disk), and when it does
// end the process goes as soon as WM_ENDSESSION returns, so the handler
// finishes its work within the message.
LRESULT CALLBACK sessionProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_QUERYENDSESSION) return TRUE;
    if (msg == WM_ENDSESSION) {
        if (wParam) {
            if (const auto handler = currentEndHandler()) handler(true);
        }
        return 0;
    }
    return CallWindowProcW(toolkitProc, hwnd, msg, wParam, lParam);
}

}  // namespace

void CatchEndRequests() { SetConsoleCtrlHandler(consoleEnd, TRUE); }

void SetEndHandler(std::function<void(bool now)> handler) {
    std::lock_guard<std::mutex> lock(endMutex);
    endHandler = std::move(handler);
}

void WatchSessionEnd() {
    HWND hwnd = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM found) -> BOOL {
            if (GetWindow(w, GW_OWNER) != nullptr) return TRUE;
            *reinterpret_cast<HWND*>(found) = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&hwnd));
    if (!hwnd || toolkitProc) return;
    toolkitProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&sessionProc)));
}

void LoadLibrariesFromSystemOnly() {
    // The program's own DLLs are linked at start from its folder; what is
    // loaded later by name (GLFW's xinput, dinput8, dwmapi, shcore) comes
    // from System32 alone, so a DLL put beside the program cannot be
    // loaded in their place.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

void MarkRunning() {
    // Never closed: Windows lets go of them when the process ends, however
    // it ends. Where the session's namespace is all there is, the second
    // one fails, and the first still marks the program.
    for (const char* space : {"Local\\", "Global\\"})
        CreateMutexW(nullptr, FALSE, toWide(std::string(space) + kRunningMutex).c_str());
}

}  // namespace tidewell::platform
