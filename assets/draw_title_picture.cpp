// Draws the title picture and writes it as the game's picture file. The build runs it to
// make tangl102.pic; to repaint the title by hand, convert the file to PNG with
// tangleroo-picture, paint, and convert it back.
#include <cstdio>

#include "title_scene.h"
#include "tools/output_file.h"
#include "tools/picture_encoder.h"
#include "tools/tool_error.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tangleroo-title-art PICTURE\n");
        return 2;
    }
    title_art::Canvas canvas;
    title_art::drawTitleScene(canvas);
    try {
        tangleroo::tools::writeWholeFile(
            argv[1], tangleroo::tools::encodePictureRuns(canvas.data(), title_art::kWidth * title_art::kHeight));
    } catch (const tangleroo::tools::PictureFileError& error) {
        std::fprintf(stderr, "tangleroo-title-art: %s\n", error.what());
        return 1;
    }
    return 0;
}
