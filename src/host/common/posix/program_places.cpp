#include "host/common/posix/program_places.h"

#include <system_error>

#include "host/common/posix/user_directories.h"

namespace host {

namespace {

// The installed data and documentation directories as seen from the installed program's.
#if !defined(TANGLEROO_DATA_FROM_BIN) || !defined(TANGLEROO_DOC_FROM_BIN)
#error "the build gives the data and documentation directories relative to the program's"
#endif

std::filesystem::path installedDirectory(const char* fromBin)
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return (executable.parent_path() / fromBin).lexically_normal();
}

std::filesystem::path installedDataDirectory() { return installedDirectory(TANGLEROO_DATA_FROM_BIN); }

}  // namespace

pc::FilePlaces chooseProgramPlaces(std::string_view pictureName)
{
    if (pc::findCaseBlind(".", pictureName)) return {};
    const std::filesystem::path data = installedDataDirectory();
    if (data.empty() || !pc::findCaseBlind(data, pictureName)) return {};
    // With no home directory at all the list stays in the current directory.
    return pc::FilePlaces{.home = userDataDirectory(), .appended = {data}};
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
