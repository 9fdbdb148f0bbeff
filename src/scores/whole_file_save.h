// Saving a file so that a crash, a full disk or a power cut at any moment leaves either the
// old file or the new one on the disk, whole, never a mixture or a stump.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tangleroo {

// Writes the bytes into `tempName` beside `name` in the program's directory, commits them to
// the disk, then renames that file over `name`. On any failure the temporary file is
// removed, `name` is untouched, and the result is false. Neither name is followed through
// a symbolic link: the temporary file is created anew and the rename replaces the link
// itself, so nothing is written outside the current directory.
bool saveFileWhole(const char* name, const char* tempName, const uint8_t* bytes, std::size_t size);

}  // namespace tangleroo
