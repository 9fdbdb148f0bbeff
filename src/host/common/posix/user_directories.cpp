/*
 * Finds the home directory and the program's data and configuration directories from the
 * environment, with the password database as fallback for home; an empty path means that none was
 * found.
 */
#include "host/common/posix/user_directories.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace host {

std::filesystem::path homeDirectory()
{
    // An unset, empty or relative HOME is passed over.
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    return {};
}

namespace {

// With `variable` set to /d the result is /d/tangleroo; unset or relative, it is `belowHome` under
// the home directory.
std::filesystem::path programDirectory(const char* variable, const char* belowHome)
{
    if (const char* base = std::getenv(variable); base != nullptr && base[0] == '/') {
        return std::filesystem::path(base) / "tangleroo";
    }
    const std::filesystem::path home = homeDirectory();
    if (home.empty()) return {};
    return home / belowHome / "tangleroo";
}

}  // namespace

std::filesystem::path userDataDirectory() { return programDirectory("XDG_DATA_HOME", ".local/share"); }

std::filesystem::path userConfigDirectory() { return programDirectory("XDG_CONFIG_HOME", ".config"); }

}  // namespace host
