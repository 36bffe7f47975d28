// One round of the crash tests: a writing program is started and killed at a
// random moment of its work (the settings writer, settings_save_loop, and the
// diary writer).
#pragma once

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
extern char** environ;
#endif

namespace tidewell::settings::testutil {

#ifdef _WIN32
// Starts program with args, kills it after delay (TerminateProcess, as the
// task manager does) and waits for its end; gives what went wrong, if
// anything did. With output, what the program wrote to its standard output
// up to its end is appended there. Paths and arguments are UTF-8.
inline std::optional<std::string> KillProgramAfter(const std::string& program, const std::vector<std::string>& args,
                                                   std::chrono::microseconds delay, std::string* output = nullptr) {
    const auto wide = [](const std::string& s) {
        std::wstring w(static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()),
                                                                nullptr, 0)),
                       L'\0');
        MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), static_cast<int>(w.size()));
        return w;
    };
    std::wstring command = L"\"" + wide(program) + L"\"";
    for (const auto& a : args) command += L" \"" + wide(a) + L"\"";
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    if (output) {
        if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0)) return "cannot make a pipe";
        SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdOutput = writeEnd;
        si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    }
    PROCESS_INFORMATION pi{};
    const bool started = CreateProcessW(wide(program).c_str(), command.data(), nullptr, nullptr, output != nullptr, 0,
                                        nullptr, nullptr, &si, &pi) != 0;
    if (output) CloseHandle(writeEnd);
    if (!started) {
        if (output) CloseHandle(readEnd);
        return "cannot start " + program;
    }
    std::string got;
    // Reads what waits in the pipe; until its end when the program is gone.
    const auto drain = [&](bool toTheEnd) {
        if (!output) return;
        char buf[4096];
        for (;;) {
            DWORD waiting = 0, n = 0;
            if (!toTheEnd && (!PeekNamedPipe(readEnd, nullptr, 0, nullptr, &waiting, nullptr) || waiting == 0)) return;
            if (!::ReadFile(readEnd, buf, sizeof buf, &n, nullptr) || n == 0) return;
            got.append(buf, n);
        }
    };
    const auto until = std::chrono::steady_clock::now() + delay;
    while (std::chrono::steady_clock::now() < until) {
        drain(false);
        std::this_thread::sleep_for(std::min<std::chrono::microseconds>(delay, std::chrono::microseconds(500)));
    }
    constexpr UINT kKilled = 9;
    const bool killed = TerminateProcess(pi.hProcess, kKilled) != 0;
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    if (output) {
        drain(true);
        CloseHandle(readEnd);
        *output += got;
    }
    if (!killed || code != kKilled) return program + " stopped by itself, code " + std::to_string(code);
    return std::nullopt;
}

// A program built beside the running test program.
inline std::string BesideThisProgram(const std::string& name) {
    wchar_t self[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::u8string path = (std::filesystem::path(std::wstring(self, n)).parent_path() / name).u8string();
    return std::string(path.begin(), path.end());
}
#else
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
#endif

#ifdef TIDEWELL_SAVE_LOOP
// Starts the settings writer on file at version first, kills it after delay.
inline std::optional<std::string> KillWriterAfter(const std::filesystem::path& file, long first,
                                                  std::chrono::microseconds delay) {
    return KillProgramAfter(TIDEWELL_SAVE_LOOP, {file.string(), std::to_string(first)}, delay);
}
#endif

}  // namespace tidewell::settings::testutil
