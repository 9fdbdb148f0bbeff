// The DOS file services beside the C library's streams: the standard error handle, the
// commit of a file's data to the disk, and the game's own files, which during a replay are
// the PC's files in memory.
#include <unistd.h>

#include <cstdio>

#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/memory_files.h"

namespace pc {

void writeStderr(const char* text)
{
    std::fputs(text, stderr);
    std::fflush(stderr);
}

bool commitFile(std::FILE* file)
{
    if (std::fflush(file) != 0) return false;
    // A stream with no descriptor is one of the PC's files in memory: flushed, it is whole.
    const int descriptor = ::fileno(file);
    return descriptor < 0 || ::fsync(descriptor) == 0;
}

std::FILE* openFile(const char* name, const char* mode)
{
    MemoryFiles* files = Machine::current().memoryFiles();
    return files != nullptr ? files->open(name, mode) : std::fopen(name, mode);
}

bool removeFile(const char* name)
{
    MemoryFiles* files = Machine::current().memoryFiles();
    return files != nullptr ? files->remove(name) : std::remove(name) == 0;
}

bool renameFile(const char* from, const char* to)
{
    MemoryFiles* files = Machine::current().memoryFiles();
    return files != nullptr ? files->rename(from, to) : std::rename(from, to) == 0;
}

}  // namespace pc
