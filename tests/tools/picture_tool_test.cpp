// The picture tool: the shipped title picture survives a trip to PNG and back byte for
// byte, repainted PNGs convert by their colours, and every malformed input is reported by
// what is wrong with it, leaving no output behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <zlib.h>

#include "support/files.h"
#include "support/process.h"
#include "support/scratch_directory.h"
#include "tools/picture_conversion.h"
#include "tools/picture_encoder.h"
#include "tools/png_file.h"
#include "tools/title_colours.h"

namespace tangleroo::tools {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> bytesOf(const fs::path& path)
{
    const std::string bytes = testing::readFile(path);
    return {bytes.begin(), bytes.end()};
}

void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    testing::writeFile(path, std::string(bytes.begin(), bytes.end()));
}

// The PNG with a tRNS chunk giving its first palette entries these alphas, put where the
// format wants it: after the palette, before the image data.
std::vector<uint8_t> withPaletteAlphas(const std::vector<uint8_t>& png, const std::vector<uint8_t>& alphas)
{
    // The chunk's length is big-endian and only its lowest byte is filled in, so at most 255
    // alphas fit. For the single alpha 0x80 the chunk is 00 00 00 01, tRNS, 80 and four bytes of
    // CRC, 13 bytes in all.
    std::vector<uint8_t> chunk = {0, 0, 0, static_cast<uint8_t>(alphas.size()), 't', 'R', 'N', 'S'};
    chunk.insert(chunk.end(), alphas.begin(), alphas.end());
    // A PNG chunk's CRC covers its type and data but not its length, so the first four bytes are
    // left out.
    const uLong crc = crc32(0, chunk.data() + 4, static_cast<uInt>(chunk.size() - 4));
    for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(static_cast<uint8_t>(crc >> shift));
    const char idat[] = "IDAT";
    // The search finds the chunk's type; its length stands in the four bytes before, and the new
    // chunk must go in front of those. The PNG has to contain an IDAT chunk.
    const auto at = std::search(png.begin(), png.end(), idat, idat + 4) - 4;
    std::vector<uint8_t> result(png.begin(), at);
    result.insert(result.end(), chunk.begin(), chunk.end());
    result.insert(result.end(), at, png.end());
    return result;
}

struct ToolRun {
    int status = 0;
    std::string errors;
};

// Runs the built tool as a process of its own, so that exit status, messages and files left behind
// are tested as a user meets them.
class PictureTool : public ::testing::Test {
protected:
    fs::path path(const std::string& name) const { return directory_ / name; }

    // Splits the arguments at white space and knows no quoting, so a path with a space in it would
    // reach the tool as two arguments.
    ToolRun run(const std::string& arguments) const
    {
        std::vector<std::string> args = {TANGLEROO_PICTURE_TOOL};
        std::istringstream words(arguments);
        for (std::string word; words >> word;) args.push_back(word);
        const testing::ProcessResult result = testing::runProcess({.args = args, .directory = {}, .environment = {}});
        return {result.status, result.errors};
    }

    testing::ScratchDirectory directory_{"tangleroo-picture"};
};

TEST_F(PictureTool, TheShippedPictureSurvivesATripToPngAndBackByteForByte)
{
    const fs::path png = path("title.png");
    const fs::path back = path("back.pic");
    // Asserted, not expected: the next step reads the PNG this one writes.
    ASSERT_EQ(run(std::string("to-png ") + TANGLEROO_TITLE_PICTURE + " " + png.string()).status, 0);
    const ToolRun toPicture = run("to-pic " + png.string() + " " + back.string());
    ASSERT_EQ(toPicture.status, 0) << toPicture.errors;
    EXPECT_EQ(bytesOf(back), bytesOf(TANGLEROO_TITLE_PICTURE));
    // A well-formed picture must convert without even a warning.
    EXPECT_TRUE(toPicture.errors.empty()) << toPicture.errors;
}

TEST_F(PictureTool, TheShippedPictureIsWellFormed)
{
    const LoadedPicture picture = readPictureFile(TANGLEROO_TITLE_PICTURE);
    EXPECT_TRUE(picture.faults.empty());
    // Encoding what it shows gives the file again: it holds no zero-length or split runs.
    EXPECT_EQ(encodePictureRuns(picture.pixels.data(), picture.pixels.size()), bytesOf(TANGLEROO_TITLE_PICTURE));
}

TEST_F(PictureTool, APngShowsThePictureInTheTitlePalettesColours)
{
    std::vector<uint8_t> pixels(kPicturePixels);
    // Gives 0, 2, 4, 7, 9 and so on, cut to a byte. Every third pixel is 7k modulo 256, which
    // passes through all 256 values, so each palette index is tried.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 / 3);
    writeBytes(path("in.pic"), encodePictureRuns(pixels.data(), pixels.size()));
    ASSERT_EQ(run("to-png " + path("in.pic").string() + " " + path("out.png").string()).status, 0);

    const PngImage image = readPng(path("out.png").string());
    ASSERT_TRUE(image.indexed);
    EXPECT_EQ(image.width, 320);
    EXPECT_EQ(image.height, 200);
    EXPECT_EQ(image.indexes, pixels);
    ASSERT_EQ(image.palette.size(), 256u);
    // 6-bit components scaled as round(v * 255 / 63): (16, 11, 11) is (65, 45, 45).
    EXPECT_EQ(image.palette[255], (Rgb{65, 45, 45}));
    EXPECT_EQ(image.palette[31], (Rgb{255, 255, 255}));
    EXPECT_EQ(image.palette[101], (Rgb{255, 170, 0}));  // (63, 42, 0) on the yellow-to-red ramp
}

TEST_F(PictureTool, ARepaintedPngConvertsByItsColours)
{
    // An RGB PNG, as a paint program may save it: each colour takes the first title index
    // that shows it.
    std::vector<uint8_t> pixels(kPicturePixels, 0);
    pixels[0] = 31;   // white, first shown at index 31
    pixels[1] = 207;  // white again, on the grey ramp
    pixels[2] = 255;
    const auto& colours = titleColours();
    PngImage image;
    image.width = 320;
    image.height = 200;
    for (const uint8_t index : pixels) {
        image.colours.push_back(colours[index]);
        // Fully opaque, since pixels that are not are refused.
        image.alpha.push_back(0xFF);
    }
    const auto converted = pictureFromPng(image, "painted.png");
    EXPECT_EQ(converted[0], 31);
    // The RGB image holds only the colour, so the white written from index 207 comes back as 31.
    EXPECT_EQ(converted[1], 31);
    EXPECT_EQ(converted[2], 255);

    // An indexed PNG whose palette was reordered keeps the colours, not the indexes.
    PngImage indexed;
    indexed.width = 320;
    indexed.height = 200;
    indexed.indexed = true;
    // Entries 0, 1 and 2 hold title colours 255, 96 and 0. A pixel of value 2 must therefore
    // become 0, one of value 0 must become 255, and one of value 1 must become 96.
    indexed.palette = {colours[255], colours[96], colours[0]};
    indexed.indexes.assign(kPicturePixels, 2);
    indexed.indexes[5] = 0;
    indexed.indexes[6] = 1;
    const auto remapped = pictureFromPng(indexed, "reordered.png");
    EXPECT_EQ(remapped[4], 0);
    EXPECT_EQ(remapped[5], 255);
    EXPECT_EQ(remapped[6], 96);
}

TEST_F(PictureTool, MalformedPictureFilesAreReportedAndStillShownAsTheGameWouldShowThem)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* warning;
    };
    // A record is a 16-bit count, low byte first, and a colour index. 10, 0, 4 is ten pixels of
    // colour 4; 0x00, 0xFA is 64000, a full picture, which leaves the 9 and 0 over; 0xFF, 0xFF is
    // 65535, more than a picture holds.
    const std::vector<Case> cases = {
        {"empty", {}, "holds only 0 of 64000 pixels"},
        {"short", {10, 0, 4}, "holds only 10 of 64000 pixels"},
        {"ragged", {0x00, 0xFA, 4, 9, 0}, "the last 2 bytes were ignored"},
        {"overlong", {0xFF, 0xFF, 4}, "holds more than 64000 pixels: record 1 reaches past the end"},
    };
    for (const Case& c : cases) {
        const fs::path picture = path(std::string(c.name) + ".pic");
        const fs::path png = path(std::string(c.name) + ".png");
        writeBytes(picture, c.bytes);
        const ToolRun result = run("to-png " + picture.string() + " " + png.string());
        // A faulty picture file is only warned about: the tool still succeeds and writes the PNG.
        EXPECT_EQ(result.status, 0) << c.name;
        EXPECT_NE(result.errors.find(picture.string() + ": warning: "), std::string::npos) << result.errors;
        EXPECT_NE(result.errors.find(c.warning), std::string::npos) << result.errors;
        EXPECT_TRUE(fs::exists(png)) << c.name;
    }
}

TEST_F(PictureTool, PngsThatCannotBecomeATitlePictureAreRefusedAndWriteNothing)
{
    const auto& colours = titleColours();
    // Index 0 everywhere, so that a fault in palette entry 0 shows at the very first pixel, the
    // (0, 0) that the messages name.
    std::vector<uint8_t> pixels(kPicturePixels, 0);
    writeIndexedPng(path("good.png").string(), pixels.data(), 320, 200, colours);
    writeIndexedPng(path("small.png").string(), pixels.data(), 160, 100, colours);
    auto oddColours = colours;
    oddColours[0] = {1, 2, 3};
    writeIndexedPng(path("odd.png").string(), pixels.data(), 320, 200, oddColours);
    auto good = bytesOf(path("good.png"));
    // The first half keeps the PNG signature, so the file is taken for a PNG and then found
    // damaged, unlike the text file below.
    writeBytes(path("cut.png"), std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2));
    writeBytes(path("text.png"), {'h', 'e', 'l', 'l', 'o'});
    writeBytes(path("see-through.png"), withPaletteAlphas(good, {0x80}));

    struct Case {
        const char* input;
        const char* message;
    };
    const Case cases[] = {
        {"small.png", "the picture is 160 x 100 pixels; a title picture is 320 x 200"},
        {"odd.png", "pixel (0, 0) has the colour (1, 2, 3) (palette entry 0), which is not in the title palette"},
        {"cut.png", "damaged PNG"},
        {"text.png", "not a PNG file"},
        {"see-through.png", "pixel (0, 0) uses palette entry 0, which is not opaque"},
        {"missing.png", "cannot open it"},
    };
    for (const Case& c : cases) {
        const fs::path output = path(std::string(c.input) + ".pic");
        const ToolRun result = run("to-pic " + path(c.input).string() + " " + output.string());
        // Status 1 is for an input that is refused, status 2 for a wrong command line.
        EXPECT_EQ(result.status, 1) << c.input;
        EXPECT_NE(result.errors.find(c.message), std::string::npos) << c.input << ": " << result.errors;
        EXPECT_FALSE(fs::exists(output)) << c.input;
        // The output is written under this temporary name first, so neither name may remain after
        // a refusal.
        EXPECT_FALSE(fs::exists(output.string() + ".part")) << c.input;
    }
    // The first command line lacks its output file and the second names a command the tool does
    // not have.
    EXPECT_EQ(run("to-pic " + path("good.png").string()).status, 2);
    EXPECT_EQ(run("paint a b").status, 2);
}

}  // namespace
}  // namespace tangleroo::tools
