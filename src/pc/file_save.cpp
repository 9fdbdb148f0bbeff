// A file saved whole over the old one, its read-only attribute, and where a name leads for a
// message. During a replay the program's files are the PC's own in memory (pc/memory_files.h).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "pc/dos.h"
#include "pc/dos_file_names.h"
#include "pc/machine.h"
#include "pc/memory_files.h"

namespace pc {

namespace {

namespace fs = std::filesystem;

struct SavePaths {
    fs::path file;
    fs::path temporary;
};

SavePaths savePaths(const char* name, const char* tempName)
{
    const fs::path file = writtenPath(name);
    return {file, file.parent_path() / hostPath(tempName, FileAccess::Write).filename()};
}

bool writeAll(int fd, const uint8_t* bytes, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t written = ::write(fd, bytes + done, size - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// A file of that name that did not exist before, holding the bytes on the disk, with the
// permissions and owner of the file it is to replace, when there is one: 0, or the errno
// value of the first step that failed, and then nothing of it is left.
int writeNewFile(const fs::path& path, const uint8_t* bytes, std::size_t size, const std::optional<struct stat>& old)
{
    // O_EXCL: fails rather than opening whatever already has the name, a link included.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    int error = 0;
    if (old) {
        // Only root may give a file away; for anyone else the new file is theirs, as the old
        // one was.
        if (::geteuid() == 0 && (old->st_uid != 0 || old->st_gid != 0)) {
            (void)::fchown(fd, old->st_uid, old->st_gid);
        }
        if (::fchmod(fd, old->st_mode & 0777) != 0) error = errno;
    }
    if (error == 0 && (!writeAll(fd, bytes, size) || ::fsync(fd) != 0)) error = errno != 0 ? errno : EIO;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) ::unlink(path.c_str());
    return error;
}

}  // namespace

fs::path writtenPath(const char* name)
{
    // A link that leads nowhere, or to anything but a file, is replaced by a file here.
    const fs::path path = hostPath(name, FileAccess::Write);
    struct stat link {};
    struct stat file {};
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) && ::stat(path.c_str(), &file) == 0 &&
        S_ISREG(file.st_mode)) {
        std::error_code error;
        fs::path target = fs::canonical(path, error);
        if (!error) return target;
    }
    return path;
}

bool fileIsReadOnly(const char* name)
{
    if (memoryFilesFor(name) != nullptr) return false;
    struct stat status {};
    return ::stat(hostPath(name, FileAccess::Write).c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           (status.st_mode & S_IWUSR) == 0;
}

std::string filePlace(const char* name)
{
    if (memoryFilesFor(name) != nullptr) return name;
    std::error_code error;
    const fs::path path = hostPath(name, FileAccess::Write);
    const fs::path absolute = fs::absolute(path, error);
    return (error ? path : absolute).string();
}

FileSaveFailure saveFileWhole(const char* name, const char* tempName, const uint8_t* bytes, std::size_t size)
{
    if (MemoryFiles* files = memoryFilesFor(name)) {
        files->remove(tempName);
        files->put(name, std::vector<uint8_t>(bytes, bytes + size));
        return {};
    }
    if (const std::error_code error = makeHome(Machine::current().files())) return {error.value(), false};
    const SavePaths paths = savePaths(name, tempName);
    // What an interrupted save may have left behind.
    std::remove(paths.temporary.c_str());
    std::optional<struct stat> old;
    if (struct stat status{}; ::stat(paths.file.c_str(), &status) == 0 && S_ISREG(status.st_mode)) old = status;
    if (const int error = writeNewFile(paths.temporary, bytes, size, old); error != 0) return {error, true};
    if (::rename(paths.temporary.c_str(), paths.file.c_str()) != 0) {
        const int error = errno;
        ::unlink(paths.temporary.c_str());
        return {error, false};
    }
    return {commitDirectoryOf(paths.file), false};
}

}  // namespace pc
