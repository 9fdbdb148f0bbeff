#include "host/common/posix/program_places.h"

#include <system_error>

#include "host/common/posix/user_directories.h"

namespace host {

namespace {

// The installed data directory as seen from the installed program's directory.
#ifndef TANGLEROO_DATA_FROM_BIN
#error "the build gives the data directory relative to the program's"
#endif

std::filesystem::path installedDataDirectory()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return (executable.parent_path() / TANGLEROO_DATA_FROM_BIN).lexically_normal();
}

}  // namespace

pc::FilePlaces chooseProgramPlaces(std::string_view pictureName)
{
    if (pc::findCaseBlind(".", pictureName)) return {};
    const std::filesystem::path data = installedDataDirectory();
    if (data.empty() || !pc::findCaseBlind(data, pictureName)) return {};
    // With no home directory at all the list stays in the current directory.
    return pc::FilePlaces{.home = userDataDirectory(), .appended = {data}};
}

std::string missingPictureLine(std::string_view pictureName)
{
    if (pc::findCaseBlind(".", pictureName)) return {};
    std::error_code error;
    std::string line = "tangleroo: " + std::string(pictureName) + " is in neither the current directory (" +
                       std::filesystem::current_path(error).string() + ")";
    const std::filesystem::path data = installedDataDirectory();
    if (!data.empty()) {
        if (pc::findCaseBlind(data, pictureName)) return {};
        line += " nor the installed data directory (" + data.string() + ")";
    }
    return line;
}

}  // namespace host
