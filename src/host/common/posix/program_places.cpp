#include "host/common/posix/program_places.h"

#include <system_error>

#include "host/common/posix/user_directories.h"

namespace host {

namespace {

// The installed data, documentation and library directories as seen from the installed
// program's.
#if !defined(TANGLEROO_DATA_FROM_BIN) || !defined(TANGLEROO_DOC_FROM_BIN) || !defined(TANGLEROO_LIBRARY_FROM_BIN)
#error "the build gives the data, documentation and library directories relative to the program's"
#endif

std::filesystem::path programDirectory()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return executable.parent_path();
}

std::filesystem::path installedDirectory(const char* fromBin)
{
    const std::filesystem::path program = programDirectory();
    if (program.empty()) return {};
    return (program / fromBin).lexically_normal();
}

// Only a regular file (or a link to one) is a picture; anything else of that name is taken
// as missing, as the game takes it.
bool holdsPicture(const std::filesystem::path& directory, std::string_view pictureName)
{
    const auto name = pc::findCaseBlind(directory, pictureName);
    std::error_code error;
    return name && std::filesystem::is_regular_file(directory / *name, error);
}

std::filesystem::path installedDataDirectory() { return installedDirectory(TANGLEROO_DATA_FROM_BIN); }

}  // namespace

pc::FilePlaces chooseProgramPlaces(std::string_view pictureName)
{
    if (holdsPicture(".", pictureName)) return {};
    const std::filesystem::path data = installedDataDirectory();
    if (data.empty() || !holdsPicture(data, pictureName)) return {};
    // With no home directory at all the list stays in the current directory.
    return pc::FilePlaces{.home = userDataDirectory(), .appended = {data}};
}

std::vector<std::filesystem::path> programLibraryDirectories()
{
    const std::filesystem::path program = programDirectory();
    if (program.empty()) return {};
    return {installedDirectory(TANGLEROO_LIBRARY_FROM_BIN), program};
}

std::filesystem::path installedReadme()
{
    const std::filesystem::path doc = installedDirectory(TANGLEROO_DOC_FROM_BIN);
    if (doc.empty()) return {};
    for (const char* name : {"README.md", "README.md.gz"}) {
        std::error_code error;
        if (std::filesystem::is_regular_file(doc / name, error)) return doc / name;
    }
    return {};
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
