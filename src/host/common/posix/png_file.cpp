/*
 * Turns PNG files into PngImage and pixel arrays into PNG files by way of libpng. The public
 * functions hand a stream to decode or encode, which return false when libpng gives up; the caller
 * then throws a PngError with the text that onError left in its ErrorMessage. That exception
 * starts only after the libpng work has returned, so it does not pass through libpng's own frames.
 */
#include "host/common/posix/png_file.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <memory>

namespace host {

namespace {

// No picture the program handles comes near this; it keeps a damaged header from asking
// for gigabytes.
constexpr png_uint_32 kLargestSide = 4096;
// readPng takes this many bytes off the stream and decode tells libpng so; the two must agree.
constexpr int kSignatureBytes = 8;

// A unique_ptr calls its deleter only for a non-null pointer, so a failed fopen never reaches
// fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// libpng reports an error by a callback that must not return. The message is kept here and
// the callback jumps back to the setjmp of the function that started the work. Those
// functions construct every object that outlives the jump before their setjmp, so the jump
// skips no destructor.
struct ErrorMessage {
    char text[200] = {};
};

// The error pointer is the ErrorMessage given when the structure was created. A message over 199
// characters is cut to fit, and the 1 makes setjmp's test true.
[[noreturn]] void onError(png_structp png, png_const_charp message)
{
    auto* error = static_cast<ErrorMessage*>(png_get_error_ptr(png));
    std::snprintf(error->text, sizeof error->text, "%s", message);
    png_longjmp(png, 1);
}

// Drops the warning and lets the work go on; given no handler, libpng would print it to stderr.
void onWarning(png_structp, png_const_charp) {}

// Frees on every return, the one after a jump included. `info` is still null if its creation
// failed, and then only `png` is freed.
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

// bytesPerPixel must match colourType at 8 bits a component: 1 for palette, 3 for RGB, 4 for RGBA.
struct Layout {
    int width = 0;
    int height = 0;
    int colourType = 0;
    size_t bytesPerPixel = 0;
};

// Fills `image` from a file whose signature has been read; false, with `error` set, when
// libpng refused it.
bool decode(std::FILE* file, PngImage& image, ErrorMessage& error)
{
    ReadStructs structs;
    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
    structs.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, onError, onWarning);
    if (structs.png == nullptr) return false;
    structs.info = png_create_info_struct(structs.png);
    if (structs.info == nullptr) return false;
    // An error in any libpng call below comes back here as a non-zero value. `image` may be half
    // filled by then; readPng throws and drops it.
    if (setjmp(png_jmpbuf(structs.png))) return false;

    png_init_io(structs.png, file);
    // The stream already stands past the signature; without this libpng would take the header
    // chunk's bytes for it and refuse the file.
    png_set_sig_bytes(structs.png, kSignatureBytes);
    // Must precede png_read_info, which checks the header's sides against these limits.
    png_set_user_limits(structs.png, kLargestSide, kLargestSide);
    png_read_info(structs.png, structs.info);

    const png_uint_32 width = png_get_image_width(structs.png, structs.info);
    const png_uint_32 height = png_get_image_height(structs.png, structs.info);
    const int colourType = png_get_color_type(structs.png, structs.info);
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.bitDepth = png_get_bit_depth(structs.png, structs.info);
    image.indexed = colourType == PNG_COLOR_TYPE_PALETTE;
    if (image.indexed) {
        // Spreads 1, 2 and 4-bit indexes to a byte each, so that a 4-bit row of 10 pixels comes as
        // 10 bytes, not 5, and the copy of `width` bytes below is right.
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
        // Together these bring any stored kind to four bytes a pixel, which the copy loop below
        // counts on: a 16-bit grey pixel without transparency becomes g, g, g, 255.
        png_set_expand(structs.png);
        png_set_strip_16(structs.png);
        png_set_gray_to_rgb(structs.png);
        if ((colourType & PNG_COLOR_MASK_ALPHA) == 0) {
            png_set_add_alpha(structs.png, 0xFF, PNG_FILLER_AFTER);
        }
    }
    png_set_interlace_handling(structs.png);
    // Puts the transforms asked for above into the row size, so it must come after them and before
    // png_get_rowbytes: an RGB row of 3 pixels now counts 12 bytes, not 9.
    png_read_update_info(structs.png, structs.info);

    const size_t rowBytes = png_get_rowbytes(structs.png, structs.info);
    pixels.resize(rowBytes * height);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels.data() + y * rowBytes;
    png_read_image(structs.png, rows.data());
    // Reads on to the end chunk, so that a file cut off after its pixels is refused too.
    png_read_end(structs.png, nullptr);

    const size_t count = size_t{width} * height;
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

// Points the rows straight into `pixels`, which must hold height rows of width * bytesPerPixel
// bytes without padding: RGB at width 320 puts them 960 bytes apart. Like decode, it builds its
// vectors before setjmp.
bool encode(std::FILE* file, const Layout& layout, const uint8_t* pixels, std::span<const PngColour> palette,
            ErrorMessage& error)
{
    WriteStructs structs;
    std::vector<png_color> entries;
    std::vector<png_const_bytep> rows(static_cast<size_t>(layout.height));
    for (const PngColour& c : palette) entries.push_back(png_color{c.red, c.green, c.blue});
    const size_t rowBytes = static_cast<size_t>(layout.width) * layout.bytesPerPixel;
    for (size_t y = 0; y < rows.size(); ++y) rows[y] = pixels + y * rowBytes;

    structs.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, onError, onWarning);
    if (structs.png == nullptr) return false;
    structs.info = png_create_info_struct(structs.png);
    if (structs.info == nullptr) return false;
    if (setjmp(png_jmpbuf(structs.png))) return false;

    png_init_io(structs.png, file);
    png_set_IHDR(structs.png, structs.info, static_cast<png_uint_32>(layout.width),
                 static_cast<png_uint_32>(layout.height), 8, layout.colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Empty for RGB and RGBA. An indexed picture without entries gets no palette here, and
    // png_write_info then reports an error.
    if (!entries.empty()) {
        png_set_PLTE(structs.png, structs.info, entries.data(), static_cast<int>(entries.size()));
    }
    png_write_info(structs.png, structs.info);
    png_write_image(structs.png, const_cast<png_bytepp>(rows.data()));
    png_write_end(structs.png, nullptr);
    return true;
}

// libpng fails to create its structures only when memory runs out.
std::string messageOf(const ErrorMessage& error) { return error.text[0] != '\0' ? error.text : "out of memory"; }

}  // namespace

PngImage readPng(const std::string& path)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) throw PngError(std::string("cannot open it: ") + std::strerror(errno));
    png_byte signature[kSignatureBytes] = {};
    if (std::fread(signature, 1, sizeof signature, file.get()) != sizeof signature ||
        png_sig_cmp(signature, 0, sizeof signature) != 0) {
        throw PngError("not a PNG file");
    }
    PngImage image;
    ErrorMessage error;
    if (!decode(file.get(), image, error)) throw PngError("damaged PNG: " + messageOf(error));
    return image;
}

void writeIndexedPng(std::FILE* file, int width, int height, const uint8_t* indexes, std::span<const PngColour> palette)
{
    ErrorMessage error;
    if (!encode(file, Layout{width, height, PNG_COLOR_TYPE_PALETTE, 1}, indexes, palette, error)) {
        throw PngError(messageOf(error));
    }
}

void writeRgbPng(std::FILE* file, int width, int height, const uint8_t* rgb)
{
    ErrorMessage error;
    if (!encode(file, Layout{width, height, PNG_COLOR_TYPE_RGB, 3}, rgb, {}, error)) {
        throw PngError(messageOf(error));
    }
}

void writeRgbaPng(std::FILE* file, int width, int height, const uint8_t* rgba)
{
    ErrorMessage error;
    if (!encode(file, Layout{width, height, PNG_COLOR_TYPE_RGBA, 4}, rgba, {}, error)) {
        throw PngError(messageOf(error));
    }
}

void writePicturePng(const std::string& path, const pc::Picture& picture)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) throw PngError(std::strerror(errno));
    std::vector<PngColour> palette;
    for (const pc::Rgb8& c : picture.palette) palette.push_back(PngColour{c.r, c.g, c.b});
    writeIndexedPng(file.get(), picture.width, picture.height, picture.pixels.data(), palette);
    // Buffered bytes may reach the disk only now, so a full disk can first show here. release()
    // keeps the deleter from closing the file a second time; on an earlier throw the deleter does
    // close it.
    if (std::fclose(file.release()) != 0) throw PngError(std::strerror(errno));
}

}  // namespace host
