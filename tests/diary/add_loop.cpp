// Crash-test writer of the diary: records numbered events, starting at a
// given number, and prints each number once its Add has returned, until it
// is killed.
// Usage: diary_add_loop <database path> <first number>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "diary/loop_events.h"
#include "diary/store.h"

int main(int argc, char** argv) {
    using namespace tidewell::diary;
    if (argc != 3) {
        std::cerr << "usage: diary_add_loop <database path> <first number>\n";
        return 2;
    }
    Opened opened = Store::Open(argv[1]);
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
        // Unbuffered, so what was printed is exactly what had returned.
        const std::string line = std::to_string(n) + "\n";
        if (::write(1, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 1;
    }
}
