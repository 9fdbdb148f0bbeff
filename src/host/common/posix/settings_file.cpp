#include "host/common/posix/settings_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "host/common/option_help.h"

namespace host {

namespace {

// Far more than any hand-kept settings file; a bigger one is not ours.
constexpr std::uintmax_t kLargestFile = 64 * 1024;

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

}  // namespace

SettingsFile::SettingsFile(std::filesystem::path path, std::ostream& log) : path_(std::move(path)), log_(log)
{
    if (path_.empty()) return;
    std::error_code error;
    if (!std::filesystem::exists(path_, error)) {
        text_ = newFileText();
        return;
    }
    const std::uintmax_t size = std::filesystem::file_size(path_, error);
    std::ifstream in(path_, std::ios::binary);
    if (error || !in || size > kLargestFile) {
        log_ << "tangleroo: cannot read the settings in " << path_.string() << "; using the defaults\n";
        // Not ours to overwrite.
        path_.clear();
        return;
    }
    text_.resize(static_cast<size_t>(size));
    in.read(text_.data(), static_cast<std::streamsize>(text_.size()));
    text_.resize(static_cast<size_t>(in.gcount()));
    const SettingsParse parsed = parseSettings(text_, path_.string());
    settings_ = parsed.settings;
    for (const std::string& warning : parsed.warnings) log_ << "tangleroo: " << warning << "\n";
}

void SettingsFile::change(std::string_view key, std::string_view value)
{
    if (path_.empty()) return;
    text_ = withSetting(text_, key, value);
    settings_ = parseSettings(text_, {}).settings;
    if (!write() && !failureTold_) {
        failureTold_ = true;
        log_ << "tangleroo: cannot save the settings in " << path_.string() << " (" << std::strerror(errno) << ")\n";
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
