// The two DOS file services that the C library does not give: the standard error handle
// and the commit of a file's data to the disk.
#include <unistd.h>

#include "pc/dos.h"

namespace pc {

void writeStderr(const char* text)
{
    std::fputs(text, stderr);
    std::fflush(stderr);
}

bool commitFile(std::FILE* file) { return std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0; }

}  // namespace pc
