/*
 * Checks an address, then starts the opener program with it as a child process and does not wait
 * for the program to finish. OpenUrl gets its argument list from BuildCommand, which applies
 * IsAllowedUrl, and records the child's pid. Finished children are collected at the next OpenUrl
 * or on destruction.
 */
#include "engine/platform/DesktopUrlOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

extern char** environ;

namespace sw {

namespace {

// The prefix has to be given in lower case, since only text is folded.
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

DesktopUrlOpener::DesktopUrlOpener(std::string program) : program_(std::move(program)) {}

DesktopUrlOpener::~DesktopUrlOpener() {
    ReapFinished();
}

bool DesktopUrlOpener::IsAllowedUrl(std::string_view url) {
    std::string_view rest;
    if (StartsWithIgnoreCase(url, "https://"))
        rest = url.substr(8);
    else if (StartsWithIgnoreCase(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest[0] == '/' || rest[0] == '?' || rest[0] == '#') return false;
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass; compared as signed chars they would be negative and refused.
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

std::optional<std::vector<std::string>> DesktopUrlOpener::BuildCommand(std::string_view program,
                                                                       std::string_view url) {
    if (program.empty() || !IsAllowedUrl(url)) return std::nullopt;
    return std::vector<std::string>{std::string(program), std::string(url)};
}

std::string DesktopUrlOpener::Printable(std::string_view url) {
    std::string text(url);
    for (char& c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) c = '?';
    }
    return text;
}

bool DesktopUrlOpener::OpenUrl(const std::string& url) {
    ReapFinished();
    const auto command = BuildCommand(program_, url);
    if (!command) {
        Log::Warning("Refused to open address: " + Printable(url));
        return false;
    }
    std::vector<char*> argv;
    // The pointers refer to strings owned by command, which has to stay alive until the spawn
    // returns.
    for (const std::string& arg : *command) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    // The opener must not read the game's standard input.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    // Searches PATH for the program and returns the error number itself instead of setting errno.
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Log::Warning("Cannot start " + program_ + ": " + std::strerror(error));
        return false;
    }
    children_.push_back(pid);
    Log::Info("Opening address: " + url);
    return true;
}

void DesktopUrlOpener::ReapFinished() {
    // With WNOHANG a child that is still running gives 0 and keeps its place in the list for a
    // later call; ECHILD means there is nothing left to collect, so the pid is dropped.
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        return done == pid || (done < 0 && errno == ECHILD);
    });
}

}  // namespace sw
