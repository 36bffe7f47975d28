// Loads each library named on its command line by name, as any program does
// that has not narrowed where libraries come from: beside a planted library
// this shows that the folder's copy is the one Windows would take. It reads
// its command line itself: the shell's parser lives in a library that could
// be one of those planted.
// Usage: dll_probe <name.dll>...
#include <windows.h>

#include <string>

int main() {
    const std::wstring line = GetCommandLineW();
    // The names follow the program's own path, each without spaces.
    size_t at = line[0] == L'"' ? line.find(L'"', 1) + 1 : line.find(L' ');
    while (at != std::wstring::npos && at < line.size()) {
        const size_t start = line.find_first_not_of(L' ', at);
        if (start == std::wstring::npos) break;
        const size_t end = line.find(L' ', start);
        LoadLibraryW(line.substr(start, end == std::wstring::npos ? end : end - start).c_str());
        at = end;
    }
    return 0;
}
