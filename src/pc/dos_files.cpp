// The DOS file services that the C library does not give, or gives less safely: the
// standard error handle, the commit of a file's data to the disk, opening a data file that
// only a regular file can satisfy, and a rename whose directory is committed too.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "pc/dos.h"

namespace pc {

void writeStderr(const char* text)
{
    std::fputs(text, stderr);
    std::fflush(stderr);
}

bool commitFile(std::FILE* file) { return std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0; }

std::FILE* openFileForReading(const char* name)
{
    // Non-blocking only for the open, so that a FIFO cannot hold it.
    const int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat status {};
    const int statError = ::fstat(fd, &status) == 0 ? 0 : errno;
    if (statError != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        errno = statError != 0 ? statError : ENOENT;
        return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    std::FILE* file = nullptr;
    if (flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) file = ::fdopen(fd, "rb");
    if (file == nullptr) {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return file;
}

int renameFile(const char* from, const char* to)
{
    if (std::rename(from, to) != 0) return errno;
    std::filesystem::path directory = std::filesystem::path(to).parent_path();
    if (directory.empty()) directory = ".";
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    // Some file systems cannot commit a directory on its own (EINVAL); on those the rename
    // is as safe as they make it.
    const int error = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return error;
}

}  // namespace pc
