// The DOS file services: names mapped to the machine's places, the standard error handle
// and the commit of a file's data to the disk.
#include <unistd.h>

#include <cstring>

#include "pc/dos.h"
#include "pc/machine.h"

namespace pc {

namespace {

bool stderrLineOpen = false;

FileAccess accessFor(const char* mode)
{
    return mode[0] == 'r' && std::strchr(mode, '+') == nullptr ? FileAccess::Read : FileAccess::Write;
}

std::filesystem::path hostPath(const char* name, FileAccess access)
{
    return resolveDosName(Machine::current().files(), name, access);
}

}  // namespace

std::FILE* openFile(const char* name, const char* mode)
{
    return std::fopen(hostPath(name, accessFor(mode)).c_str(), mode);
}

bool removeFile(const char* name) { return std::remove(hostPath(name, FileAccess::Write).c_str()) == 0; }

bool renameFile(const char* from, const char* to)
{
    return std::rename(hostPath(from, FileAccess::Write).c_str(), hostPath(to, FileAccess::Write).c_str()) == 0;
}

void writeStderr(const char* text)
{
    std::fputs(text, stderr);
    std::fflush(stderr);
    if (const size_t length = std::strlen(text); length > 0) stderrLineOpen = text[length - 1] != '\n';
}

bool standardErrorLineOpen() { return stderrLineOpen; }

bool commitFile(std::FILE* file) { return std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0; }

}  // namespace pc
