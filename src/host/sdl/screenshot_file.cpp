/*
 * Writes the picture to a temporary file in the target directory, forces it to disk and only then
 * claims a numbered name for it. The temporary file lies in the same directory because neither a
 * hard link nor a rename crosses file systems. Each failure removes it and returns a message
 * instead of a name.
 */
#include "host/sdl/screenshot_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/common/numbered_name.h"
#include "host/common/posix/png_file.h"

namespace host::sdl {

namespace {

// Gives the finished temporary file `name`, unless a file of that name exists.
NameClaim claimName(const char* temporary, const char* name)
{
    // link fails when the name exists, where rename would replace that file.
    if (link(temporary, name) == 0) {
        return NameClaim::Claimed;
    }
    if (errno == EEXIST) {
        return NameClaim::Taken;
    }
    // Some file systems have no hard links: reserve the name, then move the file onto it.
    const int reserved = open(name, O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (reserved < 0) {
        return errno == EEXIST ? NameClaim::Taken : NameClaim::Failed;
    }
    close(reserved);
    if (rename(temporary, name) != 0) {
        // Takes back the empty file that reserved the name.
        unlink(name);
        return NameClaim::Failed;
    }
    return NameClaim::Claimed;
}

}  // namespace

SavedScreenshot saveScreenshot(const RgbImage& image, const std::string& directory)
{
    const std::string prefix = directory.empty() ? std::string() : directory + "/";
    std::string temporaryName = prefix + ".tangleroo-screenshot-XXXXXX";
    char* temporary = temporaryName.data();
    const int descriptor = mkstemp(temporary);
    if (descriptor < 0) {
        return {{}, std::string("cannot create a file here: ") + std::strerror(errno)};
    }
    // mkstemp makes the file private; a screenshot is an ordinary file.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(descriptor, 0666 & ~mask);
    std::FILE* file = fdopen(descriptor, "wb");
    if (file == nullptr) {
        close(descriptor);
        unlink(temporary);
        return {{}, std::string("cannot write a file here: ") + std::strerror(errno)};
    }
    bool written = true;
    try {
        writeRgbPng(file, image.width, image.height, image.rgb.data());
    } catch (const PngError&) {
        written = false;
    }
    // fflush comes first, since fsync covers only what has left the stdio buffer.
    const bool flushed = std::fflush(file) == 0 && fsync(descriptor) == 0;
    const bool closed = std::fclose(file) == 0;
    if (!written || !flushed || !closed) {
        unlink(temporary);
        return {{}, "cannot write the picture (is the disk full?)"};
    }
    int failure = 0;
    const NumberedName named = claimNumberedName(".png", [&](const std::string& name) {
        const NameClaim claim = claimName(temporary, (prefix + name).c_str());
        // Kept now, because the unlink below may change errno before the message is made.
        failure = errno;
        return claim;
    });
    // After a link this drops the second name of the same file; after a rename there is nothing
    // left to remove.
    unlink(temporary);
    switch (named.claim) {
    case NameClaim::Claimed: return {prefix + named.name, {}};
    case NameClaim::Failed:
        return {{}, "cannot name the picture " + prefix + named.name + ": " + std::strerror(failure)};
    case NameClaim::Taken: break;
    }
    return {{}, everyNumberedNameTaken(".png")};
}

}  // namespace host::sdl
