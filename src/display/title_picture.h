// The title picture: read once at start from "tangl102.pic" into PictureBuffer, and copied
// to the screen whenever the main menu is shown. The picture carries the menu's buttons;
// its colours come from the title palette, loaded before it is shown.
#pragma once

namespace tangleroo {

// The file beside the program, in the current directory.
inline constexpr char kTitlePictureFile[] = "tangl102.pic";

// Decodes the picture file into PictureBuffer. A short or damaged file keeps what it held;
// pixels beyond the buffer are dropped. When the file cannot be opened, is not a regular
// file, the program ends with status 1, still in text mode; so it does when the file is larger
// than 1 MiB, and says so on the standard error.
void loadTitlePicture();
// Replaces the whole screen with PictureBuffer.
void showTitlePicture();

}  // namespace tangleroo
