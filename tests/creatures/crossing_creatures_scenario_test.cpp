// The beetle, the earwigs and the worms in a real game through the headless host: from
// the first frame of the first game, every snapshot's dump places each of them on its
// path, and the screenshot taken at the same moment shows its image where the dump says.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "creatures/beetle.h"
#include "creatures/earwig.h"
#include "creatures/worm.h"
#include "support/scenario.h"

namespace tangleroo {
namespace {

using nlohmann::json;
using testing::Screenshot;

constexpr int kSnapshots = 40;

struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool overlaps(const Box& other) const
    {
        return x < other.x + other.width && other.x < x + width && y < other.y + other.height && other.y < y + height;
    }
};

// One creature on the screen, in the order the frame draws them.
struct Drawn {
    std::string name;
    Box box;
    const uint8_t* image = nullptr;
};

bool isOneOf(int value, std::initializer_list<int> values)
{
    for (int v : values) {
        if (v == value) return true;
    }
    return false;
}

// Checks an earwig's or a worm's entry against its path; returns it when it is crossing.
void checkBonusTarget(const json& entry, const std::string& name, int topRow, int rowCount, int firstRightFacing,
                      const std::array<BonusTargetImage, 4>& images, std::vector<Drawn>& drawn)
{
    SCOPED_TRACE(name + " " + entry.dump());
    if (entry["active"] == 0) {
        EXPECT_GE(entry["appearTimer"], 0);
        EXPECT_LE(entry["appearTimer"], 400);
        return;
    }
    const int x = entry["x"];
    const int y = entry["y"];
    const int fromLeft = entry["fromLeft"];
    const int sprite = entry["sprite"];
    EXPECT_EQ((y - topRow) % 8, 0);
    EXPECT_GE(y, topRow);
    EXPECT_LT(y, topRow + 8 * rowCount);
    EXPECT_GE(entry["imageTimer"], 1);
    EXPECT_LE(entry["imageTimer"], 8);
    const int first = fromLeft == 1 ? firstRightFacing : 2 - firstRightFacing;
    EXPECT_TRUE(sprite == first || sprite == first + 1);
    if (fromLeft == 1) {
        EXPECT_TRUE(x >= -319 && x <= 321);
    } else {
        EXPECT_TRUE(x >= -16 && x <= 623);
    }
    if (sprite >= 0 && sprite < 4) drawn.push_back({name, {x, y, 16, 8}, images[sprite].data()});
}

void checkBeetle(const json& entry, std::vector<Drawn>& drawn)
{
    SCOPED_TRACE("beetle " + entry.dump());
    if (entry["active"] == 0) {
        EXPECT_LE(entry["appearTimer"], 400);
        return;
    }
    const int x = entry["x"];
    const int y = entry["y"];
    const int fromLeft = entry["fromLeft"];
    const int sprite = entry["sprite"];
    const int edge = fromLeft == 1 ? 0 : 312;
    switch (static_cast<int>(entry["phase"])) {
    case 0: EXPECT_EQ(y, 120); break;
    case 1:
        EXPECT_EQ(x, edge);
        EXPECT_TRUE(y > 120 && y <= 192);
        break;
    case 2: EXPECT_EQ(y, 192); break;
    case 3: EXPECT_TRUE(y >= 120 && y < 192); break;
    case 4: EXPECT_TRUE(isOneOf(y, {120, 128, 136})); break;
    default: ADD_FAILURE() << "no such phase";
    }
    EXPECT_GE(entry["imageTimer"], 0);
    EXPECT_LE(entry["imageTimer"], 7);
    const int first = fromLeft == 1 ? 0 : 2;
    EXPECT_TRUE(sprite == first || sprite == first + 1);
    if (sprite != first && sprite != first + 1) return;
    // The update draws, then advances the animation: an imageTimer back at 0 means that the
    // image changed after it was drawn, and the screen still shows the other one of the pair.
    const int shown = entry["imageTimer"] == 0 ? (sprite == first ? first + 1 : first) : sprite;
    drawn.push_back({"beetle", {x, y, 8, 8}, BeetleImages[shown].data()});
}

// Compares the opaque pixels of a figure's image with the screenshot; returns how many of
// them lie on the screen.
int checkPixels(const Drawn& figure, const Screenshot& shot)
{
    int onScreen = 0;
    for (int j = 0; j < figure.box.height; ++j) {
        for (int i = 0; i < figure.box.width; ++i) {
            const int x = figure.box.x + i;
            const int y = figure.box.y + j;
            const uint8_t pixel = figure.image[j * figure.box.width + i];
            if (x < 0 || x >= 320 || y < 0 || y >= 200 || pixel == 0) continue;
            ++onScreen;
            EXPECT_EQ(shot.at(x, y), pixel) << figure.name << " at (" << x << ", " << y << ")";
        }
    }
    return onScreen;
}

TEST(CrossingCreaturesScenario, DumpsAndScreenAgreeThroughAGame)
{
    // The shooter keeps to the top left corner of the player area, off the beetle's path.
    // Every life start puts the pointer back at the shooter's starting place, so the
    // script points it away again every few milliseconds.
    std::string script = "wait 1000\nclick 120 188\n";
    for (int snapshot = 0; snapshot < kSnapshots; ++snapshot) {
        for (int ms = 0; ms < 500; ms += 2) script += "move 20 144\nwait 2\n";
        script += "dump s" + std::to_string(snapshot) + ".json\n";
        script += "screenshot s" + std::to_string(snapshot) + ".png\n";
    }
    const auto run = testing::runScenario(script, {.files = {TANGLEROO_TITLE_PICTURE}, .contents = {}, .args = {}});
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;

    int seen[3] = {};  // beetles, earwigs, worms checked on the screen
    for (int snapshot = 0; snapshot < kSnapshots; ++snapshot) {
        SCOPED_TRACE("snapshot " + std::to_string(snapshot));
        const json dump = run.dump("s" + std::to_string(snapshot) + ".json");
        const json& game = dump["game"];
        ASSERT_GE(game["frames"], 1);
        ASSERT_EQ(game["beetles"].size(), 1u);
        ASSERT_EQ(game["earwigs"].size(), 2u);
        ASSERT_EQ(game["worms"].size(), 3u);
        std::vector<Drawn> drawn;
        for (const json& entry : game["earwigs"]) {
            checkBonusTarget(entry, "earwig", 16, 9, 0, EarwigImages, drawn);
        }
        const size_t firstBeetle = drawn.size();
        checkBeetle(game["beetles"][0], drawn);
        const size_t firstWorm = drawn.size();
        for (const json& entry : game["worms"]) checkBonusTarget(entry, "worm", 112, 3, 2, WormImages, drawn);

        // The shooter and its shot are drawn after every creature, and each restores a
        // strip beside itself.
        const Box shooter{static_cast<int>(game["shooterX"]) - 1, static_cast<int>(game["shooterY"]) - 1, 10, 10};
        const Box shotBox{static_cast<int>(game["shotX"]) - 1, static_cast<int>(game["shotY"]) - 1, 4, 10};
        const Screenshot shot = run.screenshot("s" + std::to_string(snapshot) + ".png");
        for (size_t i = 0; i < drawn.size(); ++i) {
            bool covered = drawn[i].box.overlaps(shooter) || drawn[i].box.overlaps(shotBox);
            for (size_t later = i + 1; later < drawn.size(); ++later) {
                covered = covered || drawn[i].box.overlaps(drawn[later].box);
            }
            if (covered) continue;
            if (checkPixels(drawn[i], shot) > 0) ++seen[i < firstBeetle ? 1 : i < firstWorm ? 0 : 2];
        }
    }
    EXPECT_GT(seen[0], 0) << "the beetle was never checked on the screen";
    EXPECT_GT(seen[1], 0) << "no earwig was checked on the screen";
    EXPECT_GT(seen[2], 0) << "no worm was checked on the screen";
}

}  // namespace
}  // namespace tangleroo
