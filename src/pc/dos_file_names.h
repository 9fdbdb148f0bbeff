// Where the DOS file services find a name of the program's: on the machine's places on the
// disk, or among the PC's files in memory. Shared by the file services' own sources.
#pragma once

#include <filesystem>

#include "pc/file_places.h"

namespace pc {

class MemoryFiles;

std::filesystem::path hostPath(const char* name, FileAccess access);
// The PC's files in memory when `name` is one of them, else null.
MemoryFiles* memoryFilesFor(const char* name);
// Where a file of the program's is written: its host path, or where it leads when it is a
// link to a regular file (a list the player keeps elsewhere).
std::filesystem::path writtenPath(const char* name);
// Commits the directory that holds `path` to the disk: 0, or the errno value.
int commitDirectoryOf(const std::filesystem::path& path);

}  // namespace pc
