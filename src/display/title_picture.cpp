// PLACEHOLDER until the title picture is built.
#include "display/title_picture.h"

namespace tangleroo {

void loadTitlePicture() {}
void showTitlePicture() {}

}  // namespace tangleroo
