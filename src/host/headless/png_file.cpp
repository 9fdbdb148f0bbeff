#include "host/headless/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace host::headless {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

struct WriteState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~WriteState() { png_destroy_write_struct(&png, &info); }
};

void onError(png_structp png, png_const_charp message)
{
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    *error = message;
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

}  // namespace

std::string writePng(const std::string& path, const pc::Picture& picture)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) return std::strerror(errno);
    std::string error;
    WriteState state;
    state.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, onError, onWarning);
    if (state.png == nullptr) return "out of memory";
    state.info = png_create_info_struct(state.png);
    if (state.info == nullptr) return "out of memory";

    std::vector<png_color> palette;
    for (const pc::Rgb8& c : picture.palette) palette.push_back(png_color{c.r, c.g, c.b});
    std::vector<png_const_bytep> rows;
    for (int y = 0; y < picture.height; ++y)
        rows.push_back(picture.pixels.data() + static_cast<size_t>(y) * picture.width);

    // libpng reports errors by a long jump back here; only trivially destructible locals
    // are made between this point and the end.
    if (setjmp(png_jmpbuf(state.png)) != 0) return error.empty() ? "cannot write the PNG" : error;
    png_init_io(state.png, file.get());
    png_set_IHDR(state.png, state.info, static_cast<png_uint_32>(picture.width),
                 static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(state.png, state.info, palette.data(), static_cast<int>(palette.size()));
    png_write_info(state.png, state.info);
    png_write_image(state.png, const_cast<png_bytepp>(rows.data()));
    png_write_end(state.png, nullptr);
    if (std::fclose(file.release()) != 0) return std::strerror(errno);
    return {};
}

}  // namespace host::headless
