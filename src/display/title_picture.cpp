#include "display/title_picture.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "display/picture_decoder.h"
#include "display/screen.h"
#include "pc/dos.h"

namespace tangleroo {

namespace {

// The picture is 64000 pixels, so even a run for every pixel takes 192000 bytes; a file far
// larger is not a title picture, and its runs (zero-length ones, say) would be read to its end.
constexpr uint64_t kLargestPictureFileBytes = uint64_t{1} << 20;

}  // namespace

void loadTitlePicture()
{
    std::FILE* file = pc::openFileForReading(kTitlePictureFile, kLargestPictureFileBytes);
    if (file == nullptr) {
        const int error = errno;
        pc::printf("\nError opening TANGL102.PIC\n");
        // The game's message is the game's own failure, told as it always was; a file too
        // large to be the picture is the host's refusal, and the player needs its reason.
        if (error == EFBIG) {
            char message[160];
            std::snprintf(message, sizeof message,
                          "Error: Unable to read picture file \"%s\": %s (larger than 1 MiB).\n", kTitlePictureFile,
                          std::strerror(error));
            pc::writeStderr(message);
        }
        pc::exitProgram(1);
    }
    // A damaged picture is still shown as far as it goes: nothing about it is worth
    // stopping the game for.
    decodePictureRuns(file, PictureBuffer, kScreenBytes);
    std::fclose(file);
}

void showTitlePicture() { std::memcpy(screen(), PictureBuffer, kScreenBytes); }

}  // namespace tangleroo
