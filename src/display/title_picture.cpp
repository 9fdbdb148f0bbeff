#include "display/title_picture.h"

#include <cstdio>
#include <cstring>

#include "display/picture_decoder.h"
#include "display/screen.h"
#include "pc/dos.h"

namespace tangleroo {

void loadTitlePicture()
{
    std::FILE* file = pc::openFileForReading(kTitlePictureFile);
    if (file == nullptr) {
        pc::printf("\nError opening TANGL102.PIC\n");
        pc::exitProgram(1);
    }
    // A damaged picture is still shown as far as it goes: nothing about it is worth
    // stopping the game for.
    decodePictureRuns(file, PictureBuffer, kScreenBytes);
    std::fclose(file);
}

void showTitlePicture() { std::memcpy(screen(), PictureBuffer, kScreenBytes); }

}  // namespace tangleroo
