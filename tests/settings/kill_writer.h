// One round of the crash tests: a writing program is started and killed at a
// random moment of its work (the settings writer, settings_save_loop, and the
// diary writer).
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace tidewell::settings::testutil {

// Starts program with args, kills it after delay and reaps it; gives what
// went wrong, if anything did. With output, what the program wrote to its
// standard output up to its end is appended there.
inline std::optional<std::string> KillProgramAfter(const std::string& program, const std::vector<std::string>& args,
                                                   std::chrono::microseconds delay, std::string* output = nullptr) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int pipeFDs[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output) {
        if (::pipe2(pipeFDs, O_CLOEXEC) != 0) return "cannot make a pipe";
        posix_spawn_file_actions_adddup2(&actions, pipeFDs[1], 1);
    }
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (output) ::close(pipeFDs[1]);
    if (spawned != 0) {
        if (output) ::close(pipeFDs[0]);
        return "cannot start " + program;
    }
    std::string got;
    const auto drain = [&] {
        if (!output) return;
        char buf[4096];
        ssize_t n;
        while ((n = ::read(pipeFDs[0], buf, sizeof buf)) > 0) got.append(buf, static_cast<size_t>(n));
    };
    // Read while it runs, so a full pipe never holds the program up.
    if (output) ::fcntl(pipeFDs[0], F_SETFL, O_NONBLOCK);
    const auto until = std::chrono::steady_clock::now() + delay;
    while (std::chrono::steady_clock::now() < until) {
        drain();
        std::this_thread::sleep_for(std::min<std::chrono::microseconds>(delay, std::chrono::microseconds(500)));
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return "cannot wait for " + program;
    if (output) {
        ::fcntl(pipeFDs[0], F_SETFL, 0);
        drain();
        ::close(pipeFDs[0]);
        *output += got;
    }
    if (!WIFSIGNALED(status)) return program + " stopped by itself, status " + std::to_string(status);
    return std::nullopt;
}

#ifdef TIDEWELL_SAVE_LOOP
// Starts the settings writer on file at version first, kills it after delay.
inline std::optional<std::string> KillWriterAfter(const std::filesystem::path& file, long first,
                                                  std::chrono::microseconds delay) {
    return KillProgramAfter(TIDEWELL_SAVE_LOOP, {file.string(), std::to_string(first)}, delay);
}
#endif

}  // namespace tidewell::settings::testutil
