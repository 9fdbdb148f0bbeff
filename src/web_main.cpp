// The page's launcher: the game run on the web host, the text screen it leaves on the page.
#include <string>
#include <vector>

#include "display/title_picture.h"
#include "host/web/page_launch.h"
#include "scores/high_score_file.h"
#include "shell/program.h"

int main(int argc, char** argv)
{
    const host::ProgramDescription program{
        .version = TANGLEROO_VERSION,
        .main = tangleroo::gameMain,
        // The page neither records nor replays, so it has no use for the state dump, which
        // would only add to its download.
        .gameState = {},
        .titlePicture = tangleroo::kTitlePictureFile,
        .highScoreFile = tangleroo::kHighScoreFileName,
        .highScoreTemp = tangleroo::kHighScoreTempName,
    };
    return host::web::launch({argv + 1, argv + argc}, program);
}
