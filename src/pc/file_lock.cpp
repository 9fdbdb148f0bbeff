// INT 21h AH=5Ch, lock: the programs that share a file take turns at it through an advisory
// lock on the directory that holds it, so that none of them reads the file while another is
// between reading it and writing it back. The directory is locked rather than the file,
// because each save replaces the file by a new one, and rather than a lock file of its own,
// so that no file is left beside the player's.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "pc/dos.h"
#include "pc/dos_file_names.h"
#include "pc/machine.h"

namespace pc {

namespace {

// The program holds one lock at a time, and holds it only while it updates a file.
enum class Holder { None, Memory, Host, Disk };
Holder holder = Holder::None;
int lockDescriptor = -1;

constexpr long kPollMs = 10;

void sleepMs(long ms)
{
    timespec pause{0, ms * 1000000L};
    while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

int lockOnDisk(const char* name)
{
    if (const std::error_code error = makeHome(Machine::current().files())) return error.value();
    std::filesystem::path directory = writtenPath(name).parent_path();
    if (directory.empty()) directory = ".";
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    for (long waitedMs = 0;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            lockDescriptor = fd;
            return 0;
        }
        const int error = errno;
        if (error == EINTR) continue;
        if (error != EWOULDBLOCK || waitedMs >= kLockWaitMs) {
            ::close(fd);
            return error;
        }
        sleepMs(kPollMs);
        waitedMs += kPollMs;
    }
}

}  // namespace

int lockFile(const char* name)
{
    if (holder != Holder::None) return EDEADLK;
    Machine& machine = Machine::current();
    if (machine.memoryFiles() != nullptr) {
        holder = Holder::Memory;
        return 0;
    }
    if (Host* host = machine.host()) {
        if (const std::optional<int> kept = host->sharedFilesLocked()) {
            if (*kept == 0) holder = Holder::Host;
            return *kept;
        }
    }
    const int error = lockOnDisk(name);
    if (error == 0) holder = Holder::Disk;
    return error;
}

int unlockFile()
{
    const Holder held = holder;
    holder = Holder::None;
    switch (held) {
    case Holder::Host: {
        Host* host = Machine::current().host();
        return host != nullptr ? host->sharedFilesReleased() : 0;
    }
    case Holder::Disk:
        // Closing the only descriptor of the directory lets the lock go.
        ::close(lockDescriptor);
        lockDescriptor = -1;
        return 0;
    case Holder::Memory:
    case Holder::None: return 0;
    }
    return 0;
}

}  // namespace pc
