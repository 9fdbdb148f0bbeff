// Where the PC's DOS file names lead on the host's disk.
//
// DOS names are case-blind: "TANGL102.PIC", "tangl102.pic" and "Tangl102.Pic" are one file.
// A name is looked up in the program's own directory, where files are created, read and
// replaced; a name that is not there is then looked up, for reading only, in the appended
// directories, as DOS's APPEND command made the files of other directories readable as if
// they were in the current one. A new file is created with its name in lower case; an
// existing one keeps the name it has, whatever its case.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

namespace pc {

struct FilePlaces {
    // The program's own directory; empty for the current directory. Created, with the
    // directories above it, when a file is first created there.
    std::filesystem::path home;
    // Read-only directories searched after `home`, in order.
    std::vector<std::filesystem::path> appended;
};

// The entry of `directory` whose name is `name` in any case, the exact one first.
std::optional<std::filesystem::path> findCaseBlind(const std::filesystem::path& directory, std::string_view name);

enum class FileAccess { Read, Write };

// Makes the program's own directory, with the directories above it, when it is not there
// yet (a fresh one the player's alone); nothing for the current directory. The error of the
// step that failed, else none.
std::error_code makeHome(const FilePlaces& places);

// The host path for a DOS name: for reading, the first place that holds it (else where it
// would be created); for writing, the program's own directory, under the name the file
// already has there or, for a new file, the name in lower case.
std::filesystem::path resolveDosName(const FilePlaces& places, std::string_view name, FileAccess access);

}  // namespace pc
