// Stands in for the running program in the installer test: takes the mark
// the program holds while it runs (platform::MarkRunning), says so by
// creating the file named first, and keeps it until the file named second
// appears (at most two minutes).
// Usage: hold_running.exe <held file> <release file>
#include <windows.h>

#include <cstdio>

#include "platform/platform.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    tidewell::platform::MarkRunning();
    if (std::FILE* f = std::fopen(argv[1], "w")) std::fclose(f);
    for (int i = 0; i < 1200; ++i) {
        if (GetFileAttributesA(argv[2]) != INVALID_FILE_ATTRIBUTES) return 0;
        Sleep(100);
    }
    return 1;
}
