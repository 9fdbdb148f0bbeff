#include "tools/png_file.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include "tools/output_file.h"

namespace tangleroo::tools {

namespace {

// No picture the tools handle comes near this; it keeps a damaged header from asking for
// gigabytes.
constexpr png_uint_32 kLargestSide = 4096;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// libpng reports errors by a callback that must not return. The message is kept here and
// the callback jumps back to the setjmp of the function that started the work. Those
// functions keep every object that outlives the jump declared before their setjmp, so the
// jump skips no destructor.
struct PngErrorMessage {
    char text[200] = {};
};

[[noreturn]] void onPngError(png_structp png, png_const_charp message)
{
    auto* error = static_cast<PngErrorMessage*>(png_get_error_ptr(png));
    std::snprintf(error->text, sizeof error->text, "%s", message);
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

struct ReadStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~ReadStructs() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

struct WriteStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~WriteStructs() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

// Fills `image`; returns false with `error` set when libpng refused the file.
bool decodePng(std::FILE* file, PngImage& image, PngErrorMessage& error)
{
    ReadStructs structs;
    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
    structs.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, onPngError, onPngWarning);
    if (structs.png == nullptr) {
        std::snprintf(error.text, sizeof error.text, "out of memory");
        return false;
    }
    structs.info = png_create_info_struct(structs.png);
    if (structs.info == nullptr) {
        std::snprintf(error.text, sizeof error.text, "out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(structs.png))) return false;

    png_init_io(structs.png, file);
    png_set_sig_bytes(structs.png, 8);
    png_set_user_limits(structs.png, kLargestSide, kLargestSide);
    png_read_info(structs.png, structs.info);

    const png_uint_32 width = png_get_image_width(structs.png, structs.info);
    const png_uint_32 height = png_get_image_height(structs.png, structs.info);
    const int colourType = png_get_color_type(structs.png, structs.info);
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.indexed = colourType == PNG_COLOR_TYPE_PALETTE;
    if (image.indexed) {
        png_set_packing(structs.png);
        png_colorp entries = nullptr;
        int count = 0;
        png_get_PLTE(structs.png, structs.info, &entries, &count);
        for (int i = 0; i < count; ++i) {
            image.palette.push_back({entries[i].red, entries[i].green, entries[i].blue});
        }
        png_bytep alphas = nullptr;
        int alphaCount = 0;
        if (png_get_tRNS(structs.png, structs.info, &alphas, &alphaCount, nullptr) != 0) {
            image.paletteAlpha.assign(alphas, alphas + alphaCount);
        }
    } else {
        png_set_expand(structs.png);
        png_set_strip_16(structs.png);
        png_set_gray_to_rgb(structs.png);
        if ((colourType & PNG_COLOR_MASK_ALPHA) == 0) {
            png_set_add_alpha(structs.png, 0xFF, PNG_FILLER_AFTER);
        }
    }
    png_set_interlace_handling(structs.png);
    png_read_update_info(structs.png, structs.info);

    const std::size_t rowBytes = png_get_rowbytes(structs.png, structs.info);
    pixels.resize(rowBytes * height);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels.data() + y * rowBytes;
    png_read_image(structs.png, rows.data());
    png_read_end(structs.png, nullptr);

    const std::size_t count = std::size_t{width} * height;
    if (image.indexed) {
        image.indexes.resize(count);
        for (png_uint_32 y = 0; y < height; ++y) {
            std::memcpy(image.indexes.data() + y * width, rows[y], width);
        }
    } else {
        image.colours.resize(count);
        image.alpha.resize(count);
        for (png_uint_32 y = 0; y < height; ++y) {
            for (png_uint_32 x = 0; x < width; ++x) {
                const png_bytep pixel = rows[y] + 4 * x;
                image.colours[y * width + x] = {pixel[0], pixel[1], pixel[2]};
                image.alpha[y * width + x] = pixel[3];
            }
        }
    }
    return true;
}

// Rows of 8-bit samples as a PNG of `colourType`; an indexed one takes `palette`.
bool encodePng(std::FILE* file, const std::vector<png_const_bytep>& rows, int width, int colourType,
               const std::array<Rgb, 256>* palette, PngErrorMessage& error)
{
    WriteStructs structs;
    std::array<png_color, 256> entries{};
    if (palette != nullptr) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            entries[i] = {(*palette)[i].red, (*palette)[i].green, (*palette)[i].blue};
        }
    }
    structs.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, onPngError, onPngWarning);
    if (structs.png == nullptr) {
        std::snprintf(error.text, sizeof error.text, "out of memory");
        return false;
    }
    structs.info = png_create_info_struct(structs.png);
    if (structs.info == nullptr) {
        std::snprintf(error.text, sizeof error.text, "out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(structs.png))) return false;

    png_init_io(structs.png, file);
    png_set_IHDR(structs.png, structs.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(rows.size()), 8,
                 colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (palette != nullptr) png_set_PLTE(structs.png, structs.info, entries.data(), static_cast<int>(entries.size()));
    png_write_info(structs.png, structs.info);
    png_write_image(structs.png, const_cast<png_bytepp>(rows.data()));
    png_write_end(structs.png, nullptr);
    return true;
}

void writePng(const std::string& path, const uint8_t* samples, int width, int height, int bytesPerPixel, int colourType,
              const std::array<Rgb, 256>* palette)
{
    std::vector<png_const_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) rows[y] = samples + static_cast<std::size_t>(y) * width * bytesPerPixel;
    OutputFile output(path);
    PngErrorMessage error;
    if (!encodePng(output.stream(), rows, width, colourType, palette, error)) {
        throw PictureFileError(path + ": cannot write the PNG: " + error.text);
    }
    output.commit();
}

}  // namespace

PngImage readPng(const std::string& path)
{
    FileHandle file(std::fopen(path.c_str(), "rb"));
    if (!file) throw PictureFileError(path + ": cannot open it: " + std::strerror(errno));
    png_byte signature[8] = {};
    if (std::fread(signature, 1, sizeof signature, file.get()) != sizeof signature ||
        png_sig_cmp(signature, 0, sizeof signature) != 0) {
        throw PictureFileError(path + ": not a PNG file");
    }
    PngImage image;
    PngErrorMessage error;
    if (!decodePng(file.get(), image, error)) {
        throw PictureFileError(path + ": damaged PNG: " + error.text);
    }
    return image;
}

void writeIndexedPng(const std::string& path, const uint8_t* indexes, int width, int height,
                     const std::array<Rgb, 256>& palette)
{
    writePng(path, indexes, width, height, 1, PNG_COLOR_TYPE_PALETTE, &palette);
}

void writeRgbaPng(const std::string& path, const uint8_t* rgba, int width, int height)
{
    writePng(path, rgba, width, height, 4, PNG_COLOR_TYPE_RGBA, nullptr);
}

}  // namespace tangleroo::tools
