// Saving a file so that a crash, a full disk or a power cut at any moment leaves either the
// old file or the new one on the disk, whole, never a mixture or a stump.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tangleroo {

// Writes the bytes into `tempName` beside `name` in the program's directory, commits them to
// the disk, then renames that file over `name` and commits the directory. Returns 0, or on
// any failure the errno value of the step that failed; then the temporary file is removed and
// `name` is untouched. Neither name is followed through a symbolic link: the temporary file is
// created anew and the rename replaces the link itself, so nothing is written elsewhere.
int saveFileWhole(const char* name, const char* tempName, const uint8_t* bytes, std::size_t size);

}  // namespace tangleroo
