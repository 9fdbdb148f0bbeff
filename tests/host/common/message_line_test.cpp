// The message line's queue and its times, and its text laid out over pictures of every size.
#include "host/common/message_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/common/message_text.h"

namespace {

using host::MessageLayout;
using host::MessageLine;
using host::MessagePlace;
using host::MessageSubject;
using host::Rect;

constexpr int64_t kShown = MessageLine::kShownMs;

TEST(MessageLine, ShowsEachLineForItsTimeInTheOrderTheyCame)
{
    MessageLine line;
    EXPECT_EQ(line.shown(0), "");
    EXPECT_FALSE(line.msUntilChange(0));
    // Posted to an empty line, a text goes on show at once, so "shot" runs from 1000; at 1200 it
    // has used 200 ms of its time.
    line.post(MessageSubject::Screenshot, "shot", 1000);
    line.post(MessageSubject::Recording, "recording", 1500);
    EXPECT_EQ(line.shown(1000), "shot");
    EXPECT_EQ(line.msUntilChange(1200), kShown - 200);
    EXPECT_EQ(line.shown(1000 + kShown - 1), "shot");
    // The next line's time starts when it is first shown, however late that is asked.
    EXPECT_EQ(line.shown(1000 + kShown + 500), "recording");
    // "recording" began at 1000 + kShown + 500, when it was first asked for, and not at its post
    // at 1500. Its last millisecond is therefore 1000 + 2 * kShown + 499, and one later the line
    // is empty.
    EXPECT_EQ(line.shown(1000 + 2 * kShown + 499), "recording");
    EXPECT_EQ(line.shown(1000 + 2 * kShown + 500), "");
    EXPECT_FALSE(line.msUntilChange(1000 + 2 * kShown + 500));
}

TEST(MessageLine, ANewLineOfASubjectTakesTheOldOnesPlace)
{
    MessageLine line;
    line.post(MessageSubject::Volume, "Volume 90%", 0);
    line.post(MessageSubject::Screenshot, "shot", 10);
    // This post comes 100 ms before the first volume line would end. The replacement keeps its
    // place ahead of "shot" but runs from here, so it ends at 2 * kShown - 100 and not at kShown.
    line.post(MessageSubject::Volume, "Volume 80%", kShown - 100);
    // The line on show takes the new text and starts its time again.
    EXPECT_EQ(line.shown(kShown + 50), "Volume 80%");
    EXPECT_EQ(line.shown(2 * kShown - 100), "shot");

    // Waiting, a line of the same subject is replaced where it waits.
    MessageLine queue;
    queue.post(MessageSubject::Screenshot, "first shot", 0);
    queue.post(MessageSubject::Volume, "Volume 50%", 1);
    queue.post(MessageSubject::Volume, "Volume 40%", 2);
    // "first shot" was not asked for before this, yet its time is over, because it ran from its
    // post at 0.
    EXPECT_EQ(queue.shown(kShown), "Volume 40%");
    EXPECT_EQ(queue.shown(2 * kShown), "");
}

TEST(MessageLine, AFloodKeepsTheLineOnShowAndTheNewestWaiting)
{
    MessageLine line;
    line.post(MessageSubject::Screenshot, "shown", 0);
    const MessageSubject others[] = {MessageSubject::Recording, MessageSubject::Volume, MessageSubject::FullScreen,
                                     MessageSubject::Scores, MessageSubject::GamePad};
    for (size_t i = 0; i < std::size(others); ++i) line.post(others[i], "line " + std::to_string(i), 1);
    std::vector<std::string> seen;
    // Asking at exact multiples of kShown matters: the line before has just ended, and the next
    // one starts its time at that call. The second call at the same time returns the same line.
    for (int64_t at = 0; !line.shown(at).empty(); at += kShown) seen.emplace_back(line.shown(at));
    EXPECT_EQ(seen, (std::vector<std::string>{"shown", "line 1", "line 2", "line 3", "line 4"}));
}

// Every row inside the picture, none wider than the box, the box inside the picture.
void expectInside(const MessageLayout& layout, const Rect& picture, const std::string& what)
{
    ASSERT_FALSE(layout.rows.empty()) << what;
    EXPECT_GE(layout.box.x, picture.x) << what;
    EXPECT_GE(layout.box.y, picture.y) << what;
    EXPECT_LE(layout.box.x + layout.box.width, picture.x + picture.width) << what;
    EXPECT_LE(layout.box.y + layout.box.height, picture.y + picture.height) << what;
    for (const std::string& row : layout.rows) {
        EXPECT_LE(static_cast<int>(row.size()) * 8 * layout.glyphScale, layout.text.width) << what;
    }
}

TEST(MessageText, LongNamesBreakIntoRowsThatFitEveryPictureSize)
{
    // These are 72 characters: at scale 2 one row would need 72 * 16 = 1152 pixels, more than a
    // picture 640 wide has, so the text must break there.
    const std::string path = "Screenshot saved as /home/somebody/Pictures/Tangleroo/tangleroo-0001.png";
    const Rect pictures[] = {
        {0, 0, 640, 480}, {80, 0, 1000, 750}, {0, 60, 1280, 960}, {0, 0, 5120, 3840}, {0, 0, 320, 240}};
    for (const Rect& picture : pictures) {
        for (const MessagePlace place : {MessagePlace::Bottom, MessagePlace::Middle}) {
            const MessageLayout layout = host::layOutMessage(path, picture, place);
            const std::string what = std::to_string(picture.width) + "x" + std::to_string(picture.height);
            expectInside(layout, picture, what);
            // Rows break either at a space, which is dropped, or after a slash, which stays at the
            // row's end. Joining therefore puts a space back unless the text so far ends in a
            // slash.
            std::string joined;
            for (const std::string& row : layout.rows)
                joined += (joined.empty() || joined.back() == '/' ? "" : " ") + row;
            EXPECT_EQ(joined, path) << what << ": nothing is lost between the rows";
            EXPECT_LE(layout.rows.size(), 3u) << what;
        }
    }
    // At the smallest window the glyphs are as large as the game's own pixels, and the name
    // breaks after a slash.
    const MessageLayout small = host::layOutMessage(path, {0, 0, 640, 480}, MessagePlace::Bottom);
    EXPECT_EQ(small.glyphScale, 2);
    EXPECT_EQ(small.rows.front().back(), '/');
    EXPECT_EQ(host::layOutMessage(path, {0, 0, 1280, 960}, MessagePlace::Bottom).glyphScale, 4);
    // An empty text and a picture too small for its text both give a layout without rows, so a
    // caller cannot count on a first row.
    EXPECT_TRUE(host::layOutMessage("", {0, 0, 640, 480}, MessagePlace::Bottom).rows.empty());
    EXPECT_TRUE(host::layOutMessage(path, {0, 0, 20, 20}, MessagePlace::Bottom).rows.empty());
}

TEST(MessageText, DrawsTheBoxAndTheGlyphsOnlyInsideIt)
{
    const Rect picture{0, 0, 640, 480};
    const MessageLayout layout = host::layOutMessage("Volume 90%", picture, MessagePlace::Bottom);
    // 7 is neither of the two colours passed below, so a pixel still holding it was not drawn on.
    std::vector<uint32_t> pixels(640 * 480, 7);
    host::drawMessage(layout, pixels.data(), 640, 1, 2);
    size_t ink = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const bool inBox = x >= layout.box.x && x < layout.box.x + layout.box.width && y >= layout.box.y &&
                               y < layout.box.y + layout.box.height;
            const uint32_t pixel = pixels[y * 640 + x];
            if (!inBox) {
                ASSERT_EQ(pixel, 7u) << x << "," << y;
            } else {
                ASSERT_NE(pixel, 7u) << x << "," << y;
                // Counting colour 1 shows that glyphs were drawn and not just a filled box.
                ink += pixel == 1 ? 1 : 0;
            }
        }
    }
    EXPECT_GT(ink, 0u);
}

}  // namespace
