// The page's launcher: the game run on the web host, the text screen it leaves on the page.
#include <functional>
#include <string>
#include <vector>

#include "display/title_picture.h"
#include "host/web/page_launch.h"
#include "scores/high_score_file.h"
#include "shell/game.h"
#include "shell/program.h"

int main(int argc, char** argv)
{
    const host::ProgramDescription program{
        .version = TANGLEROO_VERSION,
        .main = tangleroo::gameMain,
        // A recording's end holds a hash of the state, so that its replay can be verified.
        .gameState = tangleroo::dumpGameState,
        .titlePicture = tangleroo::kTitlePictureFile,
        .highScoreFile = tangleroo::kHighScoreFileName,
        .highScoreTemp = tangleroo::kHighScoreTempName,
        .watchGameEnds =
            [](std::function<void(const host::GameEnd&)> watcher) {
                if (!watcher) return tangleroo::watchGameEnds({});
                tangleroo::watchGameEnds([watcher = std::move(watcher)](const tangleroo::GameEnd& end) {
                    watcher({end.score, end.level, end.defaultRules});
                });
            },
    };
    return host::web::launch({argv + 1, argv + argc}, program);
}
