// Crash-test writer: saves numbered settings versions to one file, starting
// at a given number, until it is killed.
// Usage: settings_save_loop <settings path> <first version>
#include <cstdlib>
#include <iostream>

#include "settings/save_loop_versions.h"
#include "settings/store.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: settings_save_loop <settings path> <first version>\n";
        return 2;
    }
    tidewell::settings::JSONStore store(argv[1], "en-GB");
    for (long n = std::atol(argv[2]);; ++n) {
        if (auto err = store.Save(tidewell::settings::testutil::LoopVersion(n))) {
            std::cerr << "save failed: " << err->Text() << "\n";
            return 1;
        }
    }
}
