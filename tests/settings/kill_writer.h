// One round of the crash tests: the saving writer (settings_save_loop) is
// started and killed at a random moment of its saves.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

extern char** environ;

namespace tidewell::settings::testutil {

// Starts the writer on file at version first, kills it after delay and
// reaps it; gives what went wrong, if anything did.
inline std::optional<std::string> KillWriterAfter(const std::filesystem::path& file, long first,
                                                  std::chrono::microseconds delay) {
    const std::string firstArg = std::to_string(first);
    const std::string pathArg = file.string();
    char* argv[] = {const_cast<char*>(TIDEWELL_SAVE_LOOP), const_cast<char*>(pathArg.c_str()),
                    const_cast<char*>(firstArg.c_str()), nullptr};
    pid_t pid = 0;
    if (::posix_spawn(&pid, TIDEWELL_SAVE_LOOP, nullptr, nullptr, argv, environ) != 0)
        return "cannot start the writer";
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return "cannot wait for the writer";
    if (!WIFSIGNALED(status)) return "the writer stopped by itself, status " + std::to_string(status);
    return std::nullopt;
}

}  // namespace tidewell::settings::testutil
