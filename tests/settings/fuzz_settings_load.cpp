// Fuzz target: arbitrary bytes as the settings file. Load must never crash or
// throw and must always give a record that Sanitize leaves unchanged; a
// writable store must save that record and read it back the same.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "settings/store.h"

namespace {

namespace fs = std::filesystem;
using tidewell::settings::JSONStore;
using tidewell::settings::LoadResult;
using tidewell::settings::Sanitize;
using tidewell::settings::Settings;

// Created once in LLVMFuzzerInitialize and shared by every input, then removed when the process
// exits.
fs::path scratch;

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string tmpl = (fs::temp_directory_path() / "tidewell-fuzz-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in place in tmpl's own buffer, which is why a mutable string is
    // passed through data().
    scratch = ::mkdtemp(tmpl.data());
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(scratch, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::error_code ec;
    // Each input starts from an empty folder, so a settings file or temporary files left by the
    // previous input cannot affect this load.
    for (const auto& e : fs::directory_iterator(scratch, ec)) fs::remove_all(e.path(), ec);
    const fs::path file = scratch / "settings.json";
    {
        // The inner scope closes the stream, so every byte is on disk before the store opens the
        // file.
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    try {
        JSONStore store(file.string(), "en-GB");
        const LoadResult r = store.Load();
        // Any file content, garbage included, must load into a record without err.
        check(!r.err, "a readable file gave an error");
        Settings again = r.settings;
        Sanitize(again);
        check(again == r.settings, "the loaded record is not sanitised");
        if (!r.report.ReadOnly) {
            check(!store.Save(r.settings), "the loaded record could not be saved");
            // A store built with a different language checks that the record really comes from the
            // file and not from its defaults. A report equal to a default-constructed LoadReport
            // means the second load had nothing to report.
            const LoadResult back = JSONStore(file.string(), "hr-HR").Load();
            check(back.settings == r.settings && back.report == tidewell::settings::LoadReport{},
                  "the saved record reads back differently");
        }
    } catch (...) {
        // check aborts, so an escaping exception shows up to the fuzzer as a crash.
        check(false, "an exception left the store");
    }
    return 0;
}
