// The DOS file services: names mapped to the machine's places, opening a data file that only
// a regular file can satisfy, a rename whose directory is committed too, the standard error
// handle and the commit of a file's data to the disk. During a replay the program's files are
// the PC's own in memory (pc/memory_files.h).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "pc/dos.h"
#include "pc/dos_file_names.h"
#include "pc/machine.h"
#include "pc/memory_files.h"

namespace pc {

namespace {

bool stderrLineOpen = false;

FileAccess accessFor(const char* mode)
{
    return mode[0] == 'r' && std::strchr(mode, '+') == nullptr ? FileAccess::Read : FileAccess::Write;
}

}  // namespace

std::filesystem::path hostPath(const char* name, FileAccess access)
{
    return resolveDosName(Machine::current().files(), name, access);
}

MemoryFiles* memoryFilesFor(const char* name)
{
    MemoryFiles* files = Machine::current().memoryFiles();
    return files != nullptr && files->keeps(name) ? files : nullptr;
}

int commitDirectoryOf(const std::filesystem::path& path)
{
    std::filesystem::path directory = path.parent_path();
    if (directory.empty()) directory = ".";
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    // Some file systems cannot commit a directory on its own (EINVAL); on those the rename
    // is as safe as they make it.
    const int error = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return error;
}

std::FILE* openFile(const char* name, const char* mode)
{
    if (MemoryFiles* files = memoryFilesFor(name)) return files->open(name, mode);
    return std::fopen(hostPath(name, accessFor(mode)).c_str(), mode);
}

bool removeFile(const char* name)
{
    if (MemoryFiles* files = memoryFilesFor(name)) return files->remove(name);
    return std::remove(hostPath(name, FileAccess::Write).c_str()) == 0;
}

std::FILE* openFileForReading(const char* name, uint64_t largestBytes)
{
    if (MemoryFiles* files = memoryFilesFor(name)) return files->open(name, "rb");
    // Non-blocking only for the open, so that a FIFO cannot hold it.
    const int fd = ::open(hostPath(name, FileAccess::Read).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat status {};
    const int statError = ::fstat(fd, &status) == 0 ? 0 : errno;
    if (statError != 0 || !S_ISREG(status.st_mode) || static_cast<uint64_t>(status.st_size) > largestBytes) {
        ::close(fd);
        errno = statError != 0 ? statError : (S_ISREG(status.st_mode) ? EFBIG : ENOENT);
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
    if (MemoryFiles* files = memoryFilesFor(to)) return files->rename(from, to) ? 0 : errno;
    const std::filesystem::path target = hostPath(to, FileAccess::Write);
    if (std::rename(hostPath(from, FileAccess::Write).c_str(), target.c_str()) != 0) return errno;
    return commitDirectoryOf(target);
}

void writeStderr(const char* text)
{
    std::fputs(text, stderr);
    std::fflush(stderr);
    Machine::current().programComplained(text);
    if (const size_t length = std::strlen(text); length > 0) stderrLineOpen = text[length - 1] != '\n';
}

bool standardErrorLineOpen() { return stderrLineOpen; }

bool commitFile(std::FILE* file)
{
    if (std::fflush(file) != 0) return false;
    // A stream with no descriptor is one of the PC's files in memory: flushed, it is whole.
    const int descriptor = ::fileno(file);
    return descriptor < 0 || ::fsync(descriptor) == 0;
}

}  // namespace pc
