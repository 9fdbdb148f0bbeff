/*
 * Opens regular files through POSIX calls, either to be read piece by piece during a replay or to
 * be taken whole into memory. Both ways start at openRegularFile, which gives a descriptor and its
 * status, or a reason. openRecording has the check read through the same FileSource that
 * loadReplay then passes to the journal, so the path is not looked up again between check and
 * replay.
 */
#include "host/common/posix/recording_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <span>
#include <utility>

namespace host {

namespace {

// An open file that closes with its owner.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    // With two owners of one number, the second close could hit an unrelated file opened since.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

// Opens `path` for reading if it is a regular file (without blocking on a FIFO); otherwise
// none, with the reason.
std::unique_ptr<FileDescriptor> openRegularFile(const std::string& path, struct stat& status, std::string& why)
{
    auto file = std::make_unique<FileDescriptor>(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    // fstat asks about the descriptor, so kind and size belong to the file that will be read, even
    // if the path is replaced meanwhile.
    if (file->get() < 0 || ::fstat(file->get(), &status) != 0) {
        why = std::strerror(errno);
        return nullptr;
    }
    if (!S_ISREG(status.st_mode)) {
        why = "not a regular file";
        return nullptr;
    }
    return file;
}

// pread takes its own offset and leaves the file position alone, so reads may come in any order. A
// count may be short, and 0 means the end; none means a read error.
class FileSource final : public pc::recording::ByteSource {
public:
    explicit FileSource(std::unique_ptr<FileDescriptor> file) : file_(std::move(file)) {}

    std::optional<size_t> read(uint64_t offset, std::span<uint8_t> into) override
    {
        for (;;) {
            const ssize_t n = ::pread(file_->get(), into.data(), into.size(), static_cast<off_t>(offset));
            if (n >= 0) return static_cast<size_t>(n);
            if (errno != EINTR) return std::nullopt;
        }
    }

private:
    std::unique_ptr<FileDescriptor> file_;
};

}  // namespace

std::optional<OpenedRecording> openRecording(const std::string& path, std::ostream& errors)
{
    struct stat status {};
    std::string why;
    std::unique_ptr<FileDescriptor> file = openRegularFile(path, status, why);
    if (!file) {
        errors << "tangleroo: cannot read the recording '" << path << "': " << why << "\n";
        return std::nullopt;
    }
    if (static_cast<uint64_t>(status.st_size) > kLargestRecordingBytes) {
        errors << "tangleroo: the recording '" << path << "' is larger than 256 MiB\n";
        return std::nullopt;
    }
    auto source = std::make_unique<FileSource>(std::move(file));
    pc::recording::CheckedRecording checked = pc::recording::checkRecording(*source);
    if (!checked.outline) {
        errors << "tangleroo: the recording '" << path << "' is refused: " << checked.error << "\n";
        return std::nullopt;
    }
    return OpenedRecording{std::move(source), std::move(*checked.outline)};
}

bool loadReplay(RunJournal& journal, const std::string& path, std::ostream& errors)
{
    std::optional<OpenedRecording> recording = openRecording(path, errors);
    if (!recording) return false;
    journal.replay(std::move(recording->source), std::move(recording->outline), path);
    return true;
}

std::optional<std::vector<uint8_t>> readSmallFile(const std::string& path, size_t largest)
{
    struct stat status {};
    std::string why;
    const std::unique_ptr<FileDescriptor> file = openRegularFile(path, status, why);
    if (!file || static_cast<uint64_t>(status.st_size) > largest) return std::nullopt;
    // What the file holds now, and one byte more to find one that grew past `largest`.
    std::vector<uint8_t> bytes(static_cast<size_t>(status.st_size) + 1);
    size_t got = 0;
    for (;;) {
        // A full buffer must be dealt with before reading, since a read of zero bytes would return
        // 0 and pass for the end. With `largest` 150 and a size of 100, the buffer starts at 101
        // and grows to min(202, 151) = 151; filling that means the file is too big.
        if (got == bytes.size()) {
            if (bytes.size() > largest) return std::nullopt;
            bytes.resize(std::min(bytes.size() * 2, largest + 1));
        }
        const ssize_t n = ::read(file->get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

}  // namespace host
