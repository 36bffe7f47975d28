// Loads each library named on its command line by name, as any program does
// that has not narrowed where libraries come from: beside a planted library
// this shows that the folder's copy is the one Windows would take.
// Usage: dll_probe <name.dll>...
#include <windows.h>
#include <shellapi.h>

int main() {
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!args) return 2;
    for (int i = 1; i < count; ++i) LoadLibraryW(args[i]);
    LocalFree(args);
    return 0;
}
