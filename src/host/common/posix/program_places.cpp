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

// Only a regular file (or a link to one) is a picture; anything else of that name is taken
// as missing, as the game takes it.
bool holdsPicture(const std::filesystem::path& directory, std::string_view pictureName)
{
    const auto name = pc::findCaseBlind(directory, pictureName);
    std::error_code error;
    return name && std::filesystem::is_regular_file(directory / *name, error);
}

}  // namespace

pc::FilePlaces chooseProgramPlaces(std::string_view pictureName)
{
    if (holdsPicture(".", pictureName)) return {};
    const std::filesystem::path data = installedDataDirectory();
    if (data.empty() || !holdsPicture(data, pictureName)) return {};
    // With no home directory at all the list stays in the current directory.
    return pc::FilePlaces{.home = userDataDirectory(), .appended = {data}};
}

}  // namespace host
