#include "host/sdl/screenshot_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/common/posix/png_file.h"

namespace host::sdl {

namespace {

constexpr int kMostScreenshots = 9999;

enum class Claim { Taken, Named, Failed };

// Gives the finished temporary file `name`, unless a file of that name exists.
Claim claimName(const char* temporary, const char* name)
{
    if (link(temporary, name) == 0) {
        return Claim::Named;
    }
    if (errno == EEXIST) {
        return Claim::Taken;
    }
    // Some file systems have no hard links: reserve the name, then move the file onto it.
    const int reserved = open(name, O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (reserved < 0) {
        return errno == EEXIST ? Claim::Taken : Claim::Failed;
    }
    close(reserved);
    if (rename(temporary, name) != 0) {
        unlink(name);
        return Claim::Failed;
    }
    return Claim::Named;
}

}  // namespace

SavedScreenshot saveScreenshot(const RgbImage& image)
{
    char temporary[] = ".tangleroo-screenshot-XXXXXX";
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
    const bool flushed = std::fflush(file) == 0 && fsync(descriptor) == 0;
    const bool closed = std::fclose(file) == 0;
    if (!written || !flushed || !closed) {
        unlink(temporary);
        return {{}, "cannot write the picture (is the disk full?)"};
    }
    for (int number = 1; number <= kMostScreenshots; ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "tangleroo-%04d.png", number);
        const Claim claim = claimName(temporary, name);
        if (claim == Claim::Named) {
            unlink(temporary);
            return {name, {}};
        }
        if (claim == Claim::Failed) {
            const std::string error = std::string("cannot name the picture ") + name + ": " + std::strerror(errno);
            unlink(temporary);
            return {{}, error};
        }
    }
    unlink(temporary);
    return {{}, "every name from tangleroo-0001.png to tangleroo-9999.png is taken"};
}

}  // namespace host::sdl
