/*
 * Turns a title picture file into palette indexes, and a decoded PNG into the same kind of array.
 * Reading a picture file is lenient: bad run data still gives a full picture, with its faults
 * listed as sentences. Converting a PNG is strict: the first pixel that is not opaque or has no
 * title colour throws. The PNG's size is checked before either pixel loop runs, because the loops
 * rely on it.
 */
#include "tools/picture_conversion.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "display/picture_decoder.h"
#include "tools/title_colours.h"
#include "tools/tool_error.h"

namespace tangleroo::tools {

namespace {

struct FileCloser {
    // unique_ptr skips its deleter for a null pointer, so a failed fopen never reaches fclose.
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Searches upwards from 0, so a colour the title palette holds twice gives its lowest index. With
// 256 entries the index fits a byte; an empty result means the colour is absent.
std::optional<uint8_t> firstTitleIndexOf(const Rgb& colour)
{
    const auto& colours = titleColours();
    for (std::size_t i = 0; i < colours.size(); ++i) {
        if (colours[i] == colour) return static_cast<uint8_t>(i);
    }
    return std::nullopt;
}

std::string describe(const Rgb& colour)
{
    return "(" + std::to_string(colour.red) + ", " + std::to_string(colour.green) + ", " + std::to_string(colour.blue) +
           ")";
}

// Offsets run along the rows: 325 is column 5 of row 1, written as (5, 1), both counted from 0.
std::string describePixel(std::size_t offset)
{
    return "pixel (" + std::to_string(offset % kPictureWidth) + ", " + std::to_string(offset / kPictureWidth) + ")";
}

// For each entry of the PNG's palette: the title index it becomes, if any.
std::vector<std::optional<uint8_t>> mapPalette(const std::vector<Rgb>& palette)
{
    const auto& colours = titleColours();
    std::vector<std::optional<uint8_t>> mapping(palette.size());
    for (std::size_t i = 0; i < palette.size(); ++i) {
        // The same-index match comes first because colours can repeat: if title entries 3 and 7
        // are equal, PNG entry 7 in that colour stays 7, where the search alone would give 3 or
        // lower.
        mapping[i] = i < colours.size() && colours[i] == palette[i] ? std::optional<uint8_t>(static_cast<uint8_t>(i))
                                                                    : firstTitleIndexOf(palette[i]);
    }
    return mapping;
}

// Palette entries are judged only when a pixel uses them, so unused ones may hold any colour or
// alpha.
std::vector<uint8_t> fromIndexed(const PngImage& image, const std::string& path)
{
    const auto mapping = mapPalette(image.palette);
    std::vector<uint8_t> pixels(kPicturePixels);
    for (std::size_t i = 0; i < kPicturePixels; ++i) {
        const uint8_t entry = image.indexes[i];
        // Must come before the lookups below, which index by entry without a check of their own.
        if (entry >= mapping.size()) {
            throw PictureFileError(path + ": " + describePixel(i) + " uses palette entry " + std::to_string(entry) +
                                   ", but the palette has only " + std::to_string(mapping.size()) + " entries");
        }
        // paletteAlpha may be shorter than the palette; entries past its end count as opaque.
        if (entry < image.paletteAlpha.size() && image.paletteAlpha[entry] != 0xFF) {
            throw PictureFileError(path + ": " + describePixel(i) + " uses palette entry " + std::to_string(entry) +
                                   ", which is not opaque; the title picture has no transparency");
        }
        if (!mapping[entry]) {
            throw PictureFileError(path + ": " + describePixel(i) + " has the colour " +
                                   describe(image.palette[entry]) + " (palette entry " + std::to_string(entry) +
                                   "), which is not in the title palette");
        }
        pixels[i] = *mapping[entry];
    }
    return pixels;
}

// There are no indexes to keep here, so a repeated title colour becomes its lowest index,
// whichever one the picture was made from.
std::vector<uint8_t> fromColours(const PngImage& image, const std::string& path)
{
    std::vector<uint8_t> pixels(kPicturePixels);
    for (std::size_t i = 0; i < kPicturePixels; ++i) {
        if (image.alpha[i] != 0xFF) {
            throw PictureFileError(path + ": " + describePixel(i) +
                                   " is not opaque; the title picture has no transparency");
        }
        const auto index = firstTitleIndexOf(image.colours[i]);
        if (!index) {
            throw PictureFileError(path + ": " + describePixel(i) + " has the colour " + describe(image.colours[i]) +
                                   ", which is not in the title palette");
        }
        pixels[i] = *index;
    }
    return pixels;
}

}  // namespace

LoadedPicture readPictureFile(const std::string& path)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) throw PictureFileError(path + ": cannot open it: " + std::strerror(errno));
    LoadedPicture picture;
    // Filled before decoding, so pixels that a short file never reaches stay at index 0.
    picture.pixels.assign(kPicturePixels, 0);
    const PictureDecodeResult result = decodePictureRuns(file.get(), picture.pixels.data(), kPicturePixels);
    // Checked before the faults, since a read error midway would otherwise pass for a short file.
    if (std::ferror(file.get())) throw PictureFileError(path + ": cannot read it: " + std::strerror(errno));

    if (result.overlong) {
        picture.faults.push_back("it holds more than " + std::to_string(kPicturePixels) + " pixels: record " +
                                 std::to_string(result.runsRead) +
                                 " reaches past the end of the picture; what lies beyond the "
                                 "end was dropped");
    } else if (result.pixelsWritten < kPicturePixels) {
        picture.faults.push_back("it holds only " + std::to_string(result.pixelsWritten) + " of " +
                                 std::to_string(kPicturePixels) + " pixels; the rest are shown as index 0");
    }
    // Stands apart from the chain above, so a short file can report its stray bytes as well.
    if (result.strayBytes != 0) {
        picture.faults.push_back("it ends inside a record: the last " + std::to_string(result.strayBytes) +
                                 (result.strayBytes == 1 ? " byte was" : " bytes were") + " ignored");
    }
    return picture;
}

std::vector<uint8_t> pictureFromPng(const PngImage& image, const std::string& path)
{
    if (image.width != kPictureWidth || image.height != kPictureHeight) {
        throw PictureFileError(path + ": the picture is " + std::to_string(image.width) + " x " +
                               std::to_string(image.height) + " pixels; a title picture is " +
                               std::to_string(kPictureWidth) + " x " + std::to_string(kPictureHeight));
    }
    return image.indexed ? fromIndexed(image, path) : fromColours(image, path);
}

}  // namespace tangleroo::tools
