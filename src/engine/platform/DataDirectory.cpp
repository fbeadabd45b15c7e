/*
 * Picks the game's data folder from the command-line value, the environment and the account's
 * home. Current() gathers these sources and makes the result absolute, while Resolve() only ranks
 * the strings it is given, so it can be called with made-up sources.
 */
#include "engine/platform/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "engine/core/Log.h"

namespace sw {

namespace {

std::string& CommandLineValue() {
    // A function-local static is built on first use, so it is ready even for a call during static
    // initialisation.
    static std::string value;
    return value;
}

std::string Env(const char* name) {
    // getenv returns null for an unset name, which std::string must not be built from; unset and
    // empty thus look the same to callers.
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// $HOME, else the account's home from the password database.
std::string HomeFolder() {
    std::string home = Env("HOME");
    if (!home.empty()) return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when there is no fixed limit, hence the fallback size.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A missing account also returns 0, with found left null. pw_dir points into buffer, so it is
    // copied out before the buffer goes.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir)
        return found->pw_dir;
    return {};
}

}  // namespace

void DataDirectory::SetCommandLineValue(std::string_view dir) {
    CommandLineValue() = std::string(dir);
}

std::filesystem::path DataDirectory::Current() {
    Sources s{CommandLineValue(), Env(kEnvVar), Env("XDG_DATA_HOME"), HomeFolder()};
    std::filesystem::path dir = Resolve(s);
    if (dir.empty()) {
        dir = std::filesystem::path(".") / kAppFolder;
        Log::Warning("No home folder is known; keeping game data in " + dir.string());
    }
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
    // Normalising is purely textual: from /tmp/x, "./stackwich" becomes /tmp/x/stackwich. If the
    // working folder cannot be read, the path is returned as it was.
    return ec ? dir : absolute.lexically_normal();
}

std::filesystem::path DataDirectory::Resolve(const Sources& s) {
    // The two explicit choices are used as given, without kAppFolder appended.
    if (!s.option.empty()) return s.option;
    if (!s.envOverride.empty()) return s.envOverride;
    if (!s.xdgDataHome.empty() && std::filesystem::path(s.xdgDataHome).is_absolute())
        return std::filesystem::path(s.xdgDataHome) / kAppFolder;
    if (!s.home.empty()) return std::filesystem::path(s.home) / ".local" / "share" / kAppFolder;
    return {};
}

}  // namespace sw
