#include "host/common/posix/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>

#include "host/common/option_help.h"

namespace host {

namespace {

// Far more than any hand-kept settings file; a bigger one is not ours.
constexpr std::uintmax_t kLargestFile = 64 * 1024;
// Warnings shown of a bad file, before one line of how many more there are.
constexpr size_t kShownWarnings = 5;

// A new file names every key, its values and its default, for a player who opens it.
std::string newFileText()
{
    return "# Tangleroo's window settings, written back when they are changed in the window.\n" +
           settingsFileHelp("# ");
}

bool writeAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

// The file's text, when it is a regular file that a settings file can be: its kind is known
// before it is opened and the open does not wait, so that a FIFO there cannot hold the
// window before it opens.
std::optional<std::string> readSettingsText(const std::filesystem::path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> text;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
        static_cast<uintmax_t>(status.st_size) <= kLargestFile) {
        std::string read(static_cast<size_t>(kLargestFile) + 1, '\0');
        size_t done = 0;
        for (;;) {
            const ssize_t got = ::read(fd, read.data() + done, read.size() - done);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                if (got == 0 && done <= kLargestFile) text = read.substr(0, done);
                break;
            }
            done += static_cast<size_t>(got);
            if (done == read.size()) break;
        }
    }
    ::close(fd);
    return text;
}

// Bytes of the file as the terminal shows them: a control character (C0, DEL, or C1 as
// UTF-8 writes it) could move the cursor or recolour the terminal, so it is shown as \xHH;
// any other byte, UTF-8 text included, stands as it is.
std::string printable(std::string_view text)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size());
    const auto escape = [&shown](unsigned char byte) {
        shown += "\\x";
        shown += kDigits[byte >> 4];
        shown += kDigits[byte & 0xf];
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const auto next = static_cast<unsigned char>(i + 1 < text.size() ? text[i + 1] : 0);
        if (byte == '\\') {
            shown += "\\\\";
        } else if (byte < 0x20 || byte == 0x7f) {
            escape(byte);
        } else if (byte == 0xc2 && next >= 0x80 && next < 0xa0) {
            escape(byte);
            escape(next);
            ++i;
        } else {
            shown += text[i];
        }
    }
    return shown;
}

}  // namespace

SettingsFile::SettingsFile(std::filesystem::path path, std::ostream& log) : path_(std::move(path)), log_(log)
{
    if (path_.empty()) return;
    struct stat status {};
    if (::stat(path_.c_str(), &status) != 0 && errno == ENOENT) {
        text_ = newFileText();
        return;
    }
    const std::optional<std::string> text = readSettingsText(path_);
    if (!text) {
        log_ << "tangleroo: cannot read the settings in " << printable(path_.string()) << "; using the defaults\n";
        // Not ours to overwrite.
        path_.clear();
        return;
    }
    text_ = *text;
    const SettingsParse parsed = parseSettings(text_, path_.string());
    settings_ = parsed.settings;
    // A file of nothing but bad lines must not bury the terminal: the first few say what is
    // wrong, and one line how much more there is.
    const size_t shown = std::min(parsed.warnings.size(), kShownWarnings);
    for (size_t i = 0; i < shown; ++i) log_ << "tangleroo: " << printable(parsed.warnings[i]) << "\n";
    if (parsed.warnings.size() > shown) {
        log_ << "tangleroo: " << parsed.warnings.size() - shown << " more bad lines in " << printable(path_.string())
             << " not shown\n";
    }
}

void SettingsFile::change(std::string_view key, std::string_view value)
{
    if (path_.empty()) return;
    text_ = withSetting(text_, key, value);
    settings_ = parseSettings(text_, {}).settings;
    if (!write() && !failureTold_) {
        failureTold_ = true;
        log_ << "tangleroo: cannot save the settings in " << printable(path_.string()) << " (" << std::strerror(errno)
             << ")\n";
    }
}

bool SettingsFile::write() const
{
    std::error_code error;
    // A settings file kept as a link elsewhere is written where the link leads.
    const std::filesystem::path target = std::filesystem::weakly_canonical(path_, error);
    if (error) return false;
    std::filesystem::create_directories(target.parent_path(), error);
    const std::filesystem::path temporary = target.string() + ".new";
    ::unlink(temporary.c_str());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool written = writeAll(fd, text_) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), target.c_str()) != 0) {
        const int saved = errno;
        ::unlink(temporary.c_str());
        errno = saved;
        return false;
    }
    return true;
}

}  // namespace host
