#include "scores/whole_file_save.h"

#include <cstdio>

#include "pc/dos.h"

namespace tangleroo {

namespace {

// A file of that name that did not exist before, holding the bytes on the disk. On
// failure nothing of it is left.
bool writeNewFile(const char* name, const uint8_t* bytes, std::size_t size)
{
    // "x": fails rather than opening whatever already has the name, a link included.
    std::FILE* file = pc::openFile(name, "wbx");
    if (file == nullptr) {
        return false;
    }
    bool written = std::fwrite(bytes, 1, size, file) == size;
    written = written && pc::commitFile(file);
    written = std::fclose(file) == 0 && written;
    if (!written) {
        pc::removeFile(name);
    }
    return written;
}

}  // namespace

bool saveFileWhole(const char* name, const char* tempName, const uint8_t* bytes, std::size_t size)
{
    // What an interrupted save may have left behind.
    pc::removeFile(tempName);
    if (!writeNewFile(tempName, bytes, size)) {
        return false;
    }
    if (!pc::renameFile(tempName, name)) {
        pc::removeFile(tempName);
        return false;
    }
    return true;
}

}  // namespace tangleroo
