// The picture tool's PNG reader and its conversion to title picture indexes, on any file:
// a PNG is read or refused with the tool's error, never anything worse.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "tools/picture_conversion.h"
#include "tools/png_file.h"
#include "tools/tool_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The reader takes a path; a file in memory keeps the disk out of every run.
    static const int fd = memfd_create("picture-png-fuzz", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
    try {
        const tangleroo::tools::PngImage image = tangleroo::tools::readPng(path);
        tangleroo::tools::pictureFromPng(image, path);
    } catch (const tangleroo::tools::PictureFileError&) {
    }
    return 0;
}
