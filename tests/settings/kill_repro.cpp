// The long crash test, run by hand (too slow for the test suite): kills the
// saving writer many times, checks the file after each kill, then counts the
// temporary files left behind and what a start right away leaves of them
// (at most one is allowed).
// Usage: settings_kill_repro <empty folder> [kills, default 1000] [seed]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "settings/codec.h"
#include "settings/kill_writer.h"
#include "settings/save_loop_versions.h"
#include "settings/store.h"

namespace {

namespace fs = std::filesystem;
using namespace tidewell::settings;

// Count and total size of the writer's temporary files in one folder.
struct Leftovers {
    int files = 0;
    std::uintmax_t bytes = 0;
};

Leftovers leftovers(const fs::path& dir) {
    Leftovers l;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        // Only names of the form settings-*.tmp count, so settings.json itself is never included.
        if (name.starts_with("settings-") && name.ends_with(".tmp")) {
            ++l.files;
            l.bytes += e.file_size();
        }
    }
    return l;
}

void print(const char* when, const Leftovers& l) {
    std::printf("%-44s %5d temporary files, %9ju bytes\n", when, l.files, l.bytes);
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: settings_kill_repro <empty folder> [kills] [seed]\n");
        return 2;
    }
    const fs::path dir = argv[1];
    // atoi gives 0 for text that is not a number, and then no kills are run.
    const int kills = argc > 2 ? std::atoi(argv[2]) : 1000;
    // Without a seed, one is drawn from random_device. The seed is printed at the end so that a
    // run can be repeated.
    const unsigned seed = argc > 3 ? static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)) : std::random_device{}();
    fs::create_directories(dir);
    // The folder must start empty, so older files cannot be counted as leftovers or read as
    // versions.
    if (!fs::is_empty(dir)) {
        std::fprintf(stderr, "the folder must be empty\n");
        return 2;
    }
    const fs::path file = dir / "settings.json";
    std::mt19937 rng(seed);
    // Each kill comes between 0 and 40 ms after the writer starts.
    std::uniform_int_distribution<int> delayUS(0, 40000);

    long last = 0;
    int missing = 0, unreadable = 0, mixed = 0, older = 0;
    for (int i = 0; i < kills; ++i) {
        // Each writer starts one past the newest version seen so far. For example, after version
        // 57 is read back, the next writer begins at 58, so versions keep rising across kills.
        if (const auto failed = testutil::KillWriterAfter(file, last + 1, std::chrono::microseconds(delayUS(rng)))) {
            std::fprintf(stderr, "kill %d: %s\n", i, failed->c_str());
            return 1;
        }

        if (!fs::exists(file)) {
            ++missing;
            continue;
        }
        const std::string bytes = readAll(file);
        Settings s = Defaults("en-GB");
        if (!DecodeOver(bytes, s)) {
            ++unreadable;
            continue;
        }
        const long n = testutil::LoopVersionOf(s);
        // last starts at 0, so a record whose version reads as -1 also counts as older.
        if (n < last) ++older;
        // The bytes must equal the encoding of the version they name. Any other bytes are a
        // mixture of writes.
        if (bytes != *Encode(testutil::LoopVersion(n))) ++mixed;
        last = std::max(last, n);
    }

    std::printf("seed %u, %d kills, last version saved %ld\n", seed, kills, last);
    std::printf("no file yet %d, unreadable %d, mixed %d, older version back %d\n", missing, unreadable, mixed, older);
    print("left after the kills:", leftovers(dir));

    // Loads once, as a program start would. It must find the newest version, and the leftovers are
    // counted again afterwards.
    const auto start = [&] {
        const LoadResult r = JSONStore(file.string(), "en-GB").Load();
        if (r.err || r.report.ReadOnly || testutil::LoopVersionOf(r.settings) != last)
            std::printf("the start did not load version %ld\n", last);
    };
    start();
    const Leftovers after = leftovers(dir);
    print("left after a start right away:", after);
    // A missing file does not fail the run. Unreadable, mixed or older files do, and so do more
    // than one temporary file left after the start.
    return unreadable + mixed + older == 0 && after.files <= 1 ? 0 : 1;
}
