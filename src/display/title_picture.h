// PLACEHOLDER until the title picture is built.
#pragma once

namespace tangleroo {

// Decodes "tangl102.pic" into PictureBuffer; ends the program when it cannot be opened.
void loadTitlePicture();
// Copies PictureBuffer to the screen.
void showTitlePicture();

}  // namespace tangleroo
