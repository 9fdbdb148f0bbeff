#include "scores/whole_file_save.h"

#include <cerrno>
#include <cstdio>

#include "pc/dos.h"

namespace tangleroo {

namespace {

// A file of that name that did not exist before, holding the bytes on the disk: 0, or
// the errno value of the first step that failed, and then nothing of it is left.
int writeNewFile(const char* name, const uint8_t* bytes, std::size_t size)
{
    // "x": fails rather than opening whatever already has the name, a link included.
    std::FILE* file = pc::openFile(name, "wbx");
    if (file == nullptr) {
        return errno;
    }
    int error = 0;
    if (std::fwrite(bytes, 1, size, file) != size || !pc::commitFile(file)) {
        error = errno != 0 ? errno : EIO;
    }
    if (std::fclose(file) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        pc::removeFile(name);
    }
    return error;
}

}  // namespace

int saveFileWhole(const char* name, const char* tempName, const uint8_t* bytes, std::size_t size)
{
    // What an interrupted save may have left behind.
    pc::removeFile(tempName);
    if (const int error = writeNewFile(tempName, bytes, size); error != 0) {
        return error;
    }
    if (const int error = pc::renameFile(tempName, name); error != 0) {
        pc::removeFile(tempName);
        return error;
    }
    return 0;
}

}  // namespace tangleroo
