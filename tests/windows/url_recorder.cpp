// Stand-in web browser for the tests of opening addresses on Windows: writes
// every argument it was started with, one per line in UTF-8, to the file
// named by TIDEWELL_URL_LOG.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shellapi.h>

#include <string>

namespace {

std::string utf8(const wchar_t* w) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return "";
    std::string s(static_cast<std::size_t>(n - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
    return s;
}

}  // namespace

int main() {
    wchar_t logPath[MAX_PATH];
    if (GetEnvironmentVariableW(L"TIDEWELL_URL_LOG", logPath, MAX_PATH) == 0) return 2;
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv) return 3;
    std::string lines;
    for (int i = 1; i < argc; ++i) lines += utf8(argv[i]) + "\n";
    LocalFree(argv);
    // Written to a temporary name first, so the test never reads half a file.
    const std::wstring tmp = std::wstring(logPath) + L".part";
    HANDLE h = CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return 4;
    DWORD written = 0;
    WriteFile(h, lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr);
    CloseHandle(h);
    return MoveFileExW(tmp.c_str(), logPath, MOVEFILE_REPLACE_EXISTING) ? 0 : 5;
}
