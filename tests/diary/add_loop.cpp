// Crash-test writer of the diary: records numbered events, starting at a
// given number, and prints each number once its Add has returned, until it
// is killed.
// Usage: diary_add_loop <database path> <first number>
#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "diary/loop_events.h"
#include "diary/store.h"

int main(int argc, char** argv) {
    using namespace tidewell::diary;
    if (argc != 3) {
        std::cerr << "usage: diary_add_loop <database path> <first number>\n";
        return 2;
    }
    std::string path = argv[1];
#ifdef _WIN32
    // The path as UTF-8, whatever the code page that argv was made in.
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide || count != 3) return 2;
    std::string utf8(static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, wide[1], -1, nullptr, 0, nullptr, nullptr)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide[1], -1, utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr);
    utf8.pop_back();  // the terminating zero
    path = utf8;
    LocalFree(wide);
#endif
    Opened opened = Store::Open(path);
    if (opened.err || opened.report.ReadOnly || !opened.report.BackupPath.empty()) {
        std::cerr << "the diary did not open cleanly\n";
        return 1;
    }
    for (long n = std::atol(argv[2]);; ++n) {
        const AddResult r = opened.store->Add(testutil::LoopEvent(n));
        if (r.err) {
            std::cerr << "add failed: " << r.err->Text() << "\n";
            return 1;
        }
        // Flushed at once, so what was printed is exactly what had returned.
        if (std::printf("%ld\n", n) < 0 || std::fflush(stdout) != 0) return 1;
    }
}
