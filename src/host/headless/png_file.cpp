/*
 * Writes a picture to a file through writeIndexedPng and turns each failure, from opening,
 * encoding or closing, into a returned message.
 */
#include "host/headless/png_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "host/common/posix/png_file.h"

namespace host::headless {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::string writePng(const std::string& path, const pc::Picture& picture)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) return std::strerror(errno);
    std::vector<PngColour> palette;
    // The order is kept, because the pixels are indexes into this palette.
    for (const pc::Rgb8& c : picture.palette) palette.push_back(PngColour{c.r, c.g, c.b});
    try {
        writeIndexedPng(file.get(), picture.width, picture.height, picture.pixels.data(), palette);
    } catch (const PngError& error) {
        return error.what();
    }
    // Buffered data may fail to reach the disk only at the close, so its result is checked here.
    // release() keeps FileCloser from closing the file a second time; the early returns leave the
    // closing to it.
    if (std::fclose(file.release()) != 0) return std::strerror(errno);
    return {};
}

}  // namespace host::headless
