// The web host's picture and options, without a browser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/web/page_options.h"
#include "host/web/rgba_frame.h"

namespace {

using host::Rect;
using host::web::RgbaFrame;

// Builds a picture of one flat colour. The other palette entries stay black, so a test can make a
// visible change by giving a pixel any other index.
pc::Picture picture(int width, int height, uint8_t index)
{
    pc::Picture p;
    p.width = width;
    p.height = height;
    p.pixels.assign(static_cast<size_t>(width) * height, index);
    // A full 256 entries, so any 8-bit index has a colour to look up.
    p.palette.assign(256, pc::Rgb8{});
    p.palette[index] = {10, 20, 30};
    return p;
}

TEST(RgbaFrame, ConvertsOnlyWhereThePictureChanged)
{
    RgbaFrame frame;
    pc::Picture shown = picture(320, 200, 7);
    // The first update has no earlier picture to compare with, so the whole of it counts as
    // changed.
    ASSERT_TRUE(frame.update(shown));
    EXPECT_EQ(frame.changed(), (Rect{0, 0, 320, 200}));
    EXPECT_EQ(frame.width(), 320);
    EXPECT_EQ(frame.height(), 200);
    const uint8_t* rgba = frame.rgba();
    // Four bytes a pixel in the order red, green, blue, alpha, with alpha at 255 for opaque.
    EXPECT_EQ(std::vector<uint8_t>(rgba, rgba + 4), (std::vector<uint8_t>{10, 20, 30, 255}));
    EXPECT_FALSE(frame.update(shown));

    // These two pixels are (319, 199) and (40, 120). The changed rectangle must hold both: left
    // 40, top 120, width 320 - 40 = 280, height 200 - 120 = 80.
    shown.pixels[320 * 199 + 319] = 0;
    shown.pixels[320 * 120 + 40] = 0;
    ASSERT_TRUE(frame.update(shown));
    EXPECT_EQ(frame.changed(), (Rect{40, 120, 280, 80}));
    EXPECT_EQ(std::vector<uint8_t>(frame.rgba() + 4 * 63999, frame.rgba() + 64000 * 4),
              (std::vector<uint8_t>{0, 0, 0, 255}));
    // The neighbour at (41, 120) lies inside the rectangle but kept its index, so it must still
    // have its old red.
    EXPECT_EQ(frame.rgba()[4 * (320 * 120 + 41)], 10);
    // A palette change alone redoes the picture.
    shown.palette[7] = {1, 2, 3};
    ASSERT_TRUE(frame.update(shown));
    EXPECT_EQ(frame.changed(), (Rect{0, 0, 320, 200}));
    // Pixel 0 still has index 7 and lay outside the last rectangle, so its new red shows that the
    // conversion reached beyond that area.
    EXPECT_EQ(frame.rgba()[0], 1);
    // So does a mode change, with the text screen's 16 colours.
    pc::Picture text = picture(640, 200, 3);
    // Index 3 is still inside the shortened palette.
    text.palette.resize(16);
    ASSERT_TRUE(frame.update(text));
    EXPECT_EQ(frame.width(), 640);
    // Two bytes before the end of the buffer is the blue of the last pixel.
    EXPECT_EQ(frame.rgba()[4 * 640 * 200 - 2], 30);
}

TEST(PageOptions, TakesTheWindowsOptionsAndNamesWhatIsWrong)
{
    const auto all = host::web::parseCommandLine({"--fullscreen", "--scale", "3", "--sensitivity", "1.5", "--mute"});
    ASSERT_TRUE(all.options);
    EXPECT_TRUE(all.options->fullscreen);
    EXPECT_EQ(all.options->scale, 3);
    EXPECT_DOUBLE_EQ(all.options->sensitivity, 1.5);
    EXPECT_TRUE(all.options->mute);
    // With no arguments the scale is 0, which lies outside the 2 to 16 that can be given.
    EXPECT_EQ(host::web::parseCommandLine({}).options->scale, 0);
    const auto touch = host::web::parseCommandLine(
        {"--touch-sensitivity", "2", "--touch-fire", "always", "--replay", "/replays/a.demo"});
    ASSERT_TRUE(touch.options);
    // The true stands for "always" after --touch-fire.
    EXPECT_EQ(touch.options->touch, (host::TouchSettings{2.0, true}));
    EXPECT_EQ(touch.options->replayPath, "/replays/a.demo");

    // Each case pairs the arguments with the whole message expected. An option without its value
    // gets the same message as one with a bad value.
    const std::vector<std::pair<std::vector<std::string>, std::string>> bad = {
        {{"--scale", "1"}, "scale needs a whole number from 2 to 16"},
        {{"--scale"}, "scale needs a whole number from 2 to 16"},
        {{"--sensitivity", "0.01"}, "sensitivity needs a number from 0.05 to 20"},
        {{"--sensitivity", " 2"}, "sensitivity needs a number from 0.05 to 20"},
        {{"--sensitivity", "2x"}, "sensitivity needs a number from 0.05 to 20"},
        {{"--sensitivity", "+1.5"}, "sensitivity needs a number from 0.05 to 20"},
        {{"--sensitivity", "nan"}, "sensitivity needs a number from 0.05 to 20"},
        {{"--volume"}, "unknown parameter 'volume'"},
        {{"--pad-dead-zone", "0.95"}, "pad-dead-zone needs a number from 0 to 0.9"},
        {{"--touch-fire", "sometimes"}, "touch-fire needs hold or always"},
        {{"--replay"}, "replay needs a file name"},
        {{"-mute"}, "unexpected parameter '-mute'"},
    };
    for (const auto& [args, error] : bad) {
        const auto result = host::web::parseCommandLine(args);
        EXPECT_FALSE(result.options) << args[0];
        EXPECT_EQ(result.error, error) << args[0];
    }
}

}  // namespace
