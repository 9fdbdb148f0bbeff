// tangleroo-picture: converts the title picture file to a PNG for viewing, and a PNG in the
// title palette's colours back to a picture file, so that the title can be repainted in any
// paint program.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/output_file.h"
#include "tools/picture_conversion.h"
#include "tools/picture_encoder.h"
#include "tools/png_file.h"
#include "tools/title_colours.h"
#include "tools/tool_error.h"

namespace {

// Scripts can tell a file that could not be converted (1) from a wrong command line (2).
constexpr int kStatusFailed = 1;
constexpr int kStatusUsage = 2;

int usage()
{
    std::fprintf(stderr,
                 "usage: tangleroo-picture to-png PICTURE IMAGE.png\n"
                 "       tangleroo-picture to-pic IMAGE.png PICTURE\n"
                 "PICTURE is a title picture file such as tangl102.pic; IMAGE is a 320 x 200 PNG\n"
                 "in the colours of the title palette (an indexed PNG keeps its indexes).\n");
    return kStatusUsage;
}

void toPng(const std::string& picturePath, const std::string& pngPath)
{
    using namespace tangleroo::tools;
    const LoadedPicture picture = readPictureFile(picturePath);
    // Faults go to stderr as warnings and do not stop the conversion: a damaged picture still
    // gives a PNG and exit status 0.
    for (const std::string& fault : picture.faults) {
        std::fprintf(stderr, "%s: warning: %s\n", picturePath.c_str(), fault.c_str());
    }
    writeIndexedPng(pngPath, picture.pixels.data(), kPictureWidth, kPictureHeight, titleColours());
}

void toPicture(const std::string& pngPath, const std::string& picturePath)
{
    using namespace tangleroo::tools;
    // Reading and converting finish before the output is touched, so a PNG that is refused leaves
    // an existing picture file as it was.
    const auto pixels = pictureFromPng(readPng(pngPath), pngPath);
    writeWholeFile(picturePath, encodePictureRuns(pixels.data(), pixels.size()));
}

}  // namespace

int main(int argc, char** argv)
{
    // The program's name, the command and two paths make 4; both commands take the source first
    // and the destination second.
    if (argc != 4) return usage();
    const std::string command = argv[1];
    try {
        if (command == "to-png") {
            toPng(argv[2], argv[3]);
        } else if (command == "to-pic") {
            toPicture(argv[2], argv[3]);
        } else {
            // An unknown command ends here before either path is opened.
            return usage();
        }
    } catch (const tangleroo::tools::PictureFileError& error) {
        // The message already names the file concerned, so only the program's name is put in
        // front.
        std::fprintf(stderr, "tangleroo-picture: %s\n", error.what());
        return kStatusFailed;
    }
    return 0;
}
