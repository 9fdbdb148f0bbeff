/*
 * Checks the path from a picture to window pixels: the scaler that stretches it, the presenter
 * that redraws just what changed, and the layout that places it in the window. The main yardstick
 * is a whole redraw: after any run of small changes the output must equal what a new scaler or
 * presenter draws from the last picture. Guard values and marks in the output show writes where
 * none belong. The random sources have fixed seeds, so a failure comes back on the next run.
 */
#include "host/sdl/sharp_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include "host/sdl/frame_presenter.h"
#include "host/sdl/picture_layout.h"

namespace {

using host::RowSpan;
using host::sdl::FramePresenter;
using host::sdl::PixelLayout;
using host::sdl::Rect;
using host::sdl::SharpScaler;

std::vector<RowSpan> everything(int width, int height)
{
    std::vector<RowSpan> spans;
    for (int row = 0; row < height; ++row) {
        // A span's last column is included, hence width - 1.
        spans.push_back({row, 0, width - 1});
    }
    return spans;
}

std::vector<uint32_t> scaleWhole(const std::vector<uint32_t>& source, int sw, int sh, int ow, int oh)
{
    SharpScaler scaler;
    scaler.configure(sw, sh, ow, oh);
    // The fill value makes a pixel that was left undrawn stand out instead of passing for black.
    std::vector<uint32_t> out(static_cast<size_t>(ow) * oh, 0xDEADBEEF);
    std::vector<Rect> changed;
    scaler.scale(source.data(), everything(sw, sh), out.data(), ow, changed);
    return out;
}

TEST(SharpScaler, WholeScalesCopyEachPixelWithoutMixing)
{
    std::vector<uint32_t> source(320 * 200);
    std::mt19937 random(1);
    for (auto& p : source) {
        p = random();
    }
    // The last size stretches by 5 across and 6 down, so mixing up the two factors would show. At
    // that size output pixel (7, 13) comes from source pixel (1, 2).
    for (const auto& [ow, oh] : {std::pair{640, 400}, std::pair{960, 600}, std::pair{1600, 1200}}) {
        const std::vector<uint32_t> out = scaleWhole(source, 320, 200, ow, oh);
        const int fx = ow / 320;
        const int fy = oh / 200;
        for (int y = 0; y < oh; ++y) {
            for (int x = 0; x < ow; ++x) {
                ASSERT_EQ(out[y * ow + x], source[(y / fy) * 320 + x / fx])
                    << ow << "x" << oh << " at " << x << "," << y;
            }
        }
    }
}

TEST(SharpScaler, AtOtherScalesEveryPixelKeepsItsShareOfTheWidthAndHeight)
{
    // One source pixel white on black: its output adds up to exactly its share of the area,
    // and so does every other; no column or row is drawn wider than another.
    for (const auto& [ow, oh] : {std::pair{1280, 960}, std::pair{800, 600}, std::pair{1000, 777}}) {
        // The first and last columns and rows are included, as they have a neighbour on one side
        // only.
        for (const int sx : {0, 1, 57, 318, 319}) {
            for (const int sy : {0, 13, 199}) {
                std::vector<uint32_t> source(320 * 200, 0);
                source[sy * 320 + sx] = 0x00FFFFFF;
                const std::vector<uint32_t> out = scaleWhole(source, 320, 200, ow, oh);
                double covered = 0.0;
                for (const uint32_t p : out) {
                    // White on black mixes to grey, so the lowest channel speaks for all three.
                    covered += (p & 0xFF) / 255.0;
                }
                // At 1280x960 a source pixel covers 4 x 4.8 output pixels, a share of 19.2, and
                // the tolerance comes to 21.6 / 256, about 0.08.
                const double share = static_cast<double>(ow) * oh / (320.0 * 200.0);
                // Mixes are in 1/256: each seam pixel may be off by half a step per pass.
                EXPECT_NEAR(covered, share, (2.0 * ow / 320 + 2.0 * oh / 200 + 4) / 256.0)
                    << ow << "x" << oh << " pixel " << sx << "," << sy;
            }
        }
    }
}

TEST(SharpScaler, SeamsMixTwoNeighboursByCoverage)
{
    // 320 -> 800 columns: 2.5 output pixels a source pixel, so every other output pixel is
    // half of each neighbour. A row of alternating black and white shows it.
    std::vector<uint32_t> source(320 * 200);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            source[y * 320 + x] = x % 2 == 0 ? 0 : 0x00FFFFFF;
        }
    }
    const std::vector<uint32_t> out = scaleWhole(source, 320, 200, 800, 600);
    const uint32_t* row = out.data() + 300 * 800;
    // Source pixel 0 covers output columns 0 to 2.5 and source pixel 1 covers 2.5 to 5. So 0 and 1
    // are black, 2 is half and half, 3 and 4 are white, and 5 is black again. The height grows by
    // exactly 3 and the source rows are alike, so nothing is mixed downwards.
    EXPECT_EQ(row[0], 0u);
    EXPECT_EQ(row[1], 0u);
    EXPECT_NEAR(static_cast<int>(row[2] & 0xFF), 0x80, 1);
    EXPECT_EQ(row[3], 0x00FFFFFFu);
    EXPECT_EQ(row[4], 0x00FFFFFFu);
    EXPECT_EQ(row[5], 0u);
}

TEST(SharpScaler, PairsMixAsSinglePixelsDo)
{
    std::mt19937 random(9);
    for (int step = 0; step < 10000; ++step) {
        // Every 35th step sets a second pixel of all ones against one of all zeros, the widest gap
        // each channel can have, where a carry into a neighbouring channel or pixel would be
        // likely to show.
        const uint32_t a[2] = {static_cast<uint32_t>(random()),
                               step % 7 == 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(random())};
        const uint32_t b[2] = {static_cast<uint32_t>(random()), step % 5 == 0 ? 0u : static_cast<uint32_t>(random())};
        // The remainder by 257 gives weights from 0 to 256, so both ends, where one pixel counts
        // in full, are within reach.
        const uint32_t weight = static_cast<uint32_t>(random() % 257);
        const uint64_t mixed =
            host::sdl::mixPixelPairs(a[0] | uint64_t{a[1]} << 32, b[0] | uint64_t{b[1]} << 32, weight);
        // The first pixel of a pair lies in the low 32 bits, the second in the high ones.
        ASSERT_EQ(static_cast<uint32_t>(mixed), host::sdl::mixPixels(a[0], b[0], weight));
        ASSERT_EQ(static_cast<uint32_t>(mixed >> 32), host::sdl::mixPixels(a[1], b[1], weight));
    }
}

TEST(SharpScaler, AWindowSmallerThanThePictureIsDrawnInsideItsOwnPixels)
{
    // A tiling desktop may ignore the window's minimum size. Changes to source pixels that
    // fall between output pixels must still touch only output pixels, and the picture must
    // end as a whole redraw of the last source would.
    for (const auto& [sw, ow, oh] : {std::tuple{640, 200, 150}, std::tuple{320, 100, 75}, std::tuple{640, 80, 60}}) {
        const int sh = 200;
        // Eight spare columns at the right and, in the buffer below, one spare row at the bottom
        // hold the guard value. A pitch wider than the picture also shows up any mix-up of the
        // two.
        const int pitch = ow + 8;
        constexpr uint32_t kGuard = 0xDEADBEEF;
        std::vector<uint32_t> source(static_cast<size_t>(sw) * sh);
        std::mt19937 random(5);
        for (auto& p : source) {
            // The top byte is cleared in the source, while the guard's is not, so no drawn pixel
            // can pass for an untouched one.
            p = random() & 0x00FFFFFF;
        }
        SharpScaler scaler;
        scaler.configure(sw, sh, ow, oh);
        std::vector<uint32_t> out(static_cast<size_t>(pitch) * (oh + 1), kGuard);
        std::vector<Rect> changed;
        scaler.scale(source.data(), everything(sw, sh), out.data(), pitch, changed);
        for (int step = 0; step < 400; ++step) {
            const int row = static_cast<int>(random() % sh);
            const int first = static_cast<int>(random() % sw);
            // Each change is one to three pixels wide, cut off at the row's end. At 640 to 80
            // columns eight source pixels share one output pixel, so many changes lie wholly
            // inside one.
            const int last = std::min(sw - 1, first + static_cast<int>(random() % 3));
            for (int x = first; x <= last; ++x) {
                source[static_cast<size_t>(row) * sw + x] = random() & 0x00FFFFFF;
            }
            changed.clear();
            scaler.scale(source.data(), {{row, first, last}}, out.data(), pitch, changed);
            for (const Rect& r : changed) {
                // A change that reaches no output pixel should report no rectangle, not an empty
                // one.
                ASSERT_GT(r.width, 0) << sw << " -> " << ow << "x" << oh;
                ASSERT_GT(r.height, 0) << sw << " -> " << ow << "x" << oh;
                ASSERT_GE(r.x, 0);
                ASSERT_GE(r.y, 0);
                ASSERT_LE(r.x + r.width, ow);
                ASSERT_LE(r.y + r.height, oh);
            }
        }
        const std::vector<uint32_t> whole = scaleWhole(source, sw, sh, ow, oh);
        for (int y = 0; y <= oh; ++y) {
            for (int x = 0; x < pitch; ++x) {
                // Inside the picture the many small updates must match one whole redraw; in the
                // spare columns and row the guard must still stand.
                const uint32_t expected = y < oh && x < ow ? whole[static_cast<size_t>(y) * ow + x] : kGuard;
                ASSERT_EQ(out[static_cast<size_t>(y) * pitch + x], expected)
                    << sw << " -> " << ow << "x" << oh << " at " << x << "," << y;
            }
        }
    }
}

TEST(FramePresenter, RedrawsOnlyWhatChangedAndEndsAsAWholeRedrawWould)
{
    // Random sparse changes, presented one after another, must leave exactly the pixels that
    // presenting the last picture from scratch gives, and report small rectangles that hold
    // every output pixel that changed.
    const int ow = 1000;
    const int oh = 750;
    // The picture does not start at the window's corner, so rectangles reported in the picture's
    // own coordinates would fail the bounds below.
    const Rect rect{12, 7, ow, oh};
    const int pitch = ow + 30;
    std::vector<uint32_t> incremental(static_cast<size_t>(pitch) * (oh + 20), 0);
    FramePresenter presenter;
    presenter.setTarget(incremental.data(), pitch, rect, PixelLayout{});

    pc::Picture picture;
    picture.width = 320;
    picture.height = 200;
    picture.pixels.assign(64000, 0);
    // Red equals the index, so no two entries are the same colour, and a pixel with a new index
    // must look different.
    for (int i = 0; i < 256; ++i) {
        picture.palette.push_back(
            pc::Rgb8{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7)});
    }
    std::mt19937 random(3);
    for (auto& p : picture.pixels) {
        p = static_cast<uint8_t>(random());
    }
    std::vector<Rect> changed;
    // The first picture is drawn whole; its rectangles are cleared before the steps that measure
    // them.
    presenter.present(picture, changed);
    for (int step = 0; step < 50; ++step) {
        // One changed pixel in each of five bands of rows that lie apart.
        for (int k = 0; k < 5; ++k) {
            // The bands start 40 rows apart and use 30 of them, which leaves at least ten
            // unchanged rows between two changes.
            const int y = k * 40 + static_cast<int>(random() % 30);
            const int x = static_cast<int>(random() % 320);
            // Adding 1 to 255 to a byte cannot bring back the same value, so each step really
            // changes five pixels.
            picture.pixels[y * 320 + x] = static_cast<uint8_t>(picture.pixels[y * 320 + x] + 1 + random() % 255);
        }
        const std::vector<uint32_t> before = incremental;
        changed.clear();
        presenter.present(picture, changed);
        // The limit below allows 36 output pixels for each of the five changes, 180 in all,
        // against 750000 for a whole redraw.
        int area = 0;
        for (const Rect& r : changed) {
            area += r.width * r.height;
            ASSERT_GE(r.x, rect.x);
            ASSERT_GE(r.y, rect.y);
            ASSERT_LE(r.x + r.width, rect.x + rect.width);
            ASSERT_LE(r.y + r.height, rect.y + rect.height);
        }
        // A source pixel covers 3.125 x 3.75 output pixels, at most 5 x 5 with its seams.
        EXPECT_LE(area, 5 * 6 * 6);
        // The whole buffer is compared, margins included: a pixel that changed outside the
        // reported rectangles would not reach the screen if only those were copied there.
        for (size_t i = 0; i < before.size(); ++i) {
            if (before[i] == incremental[i]) {
                continue;
            }
            const int x = static_cast<int>(i % pitch);
            const int y = static_cast<int>(i / pitch);
            bool reported = false;
            for (const Rect& r : changed) {
                reported = reported || host::sdl::contains(r, x, y);
            }
            ASSERT_TRUE(reported) << x << "," << y;
        }
    }
    // Presenting the same picture again must report nothing.
    changed.clear();
    presenter.present(picture, changed);
    EXPECT_TRUE(changed.empty());

    std::vector<uint32_t> fresh(incremental.size(), 0);
    FramePresenter scratch;
    scratch.setTarget(fresh.data(), pitch, rect, PixelLayout{});
    scratch.present(picture, changed);
    // Both buffers began as zeros, so this also shows that nothing was drawn around the picture.
    EXPECT_EQ(incremental, fresh);
}

// The same seed gives the same picture. The palette has all 256 entries because the pixels may
// take any byte.
pc::Picture randomPicture(int width, int height, unsigned seed)
{
    pc::Picture picture;
    picture.width = width;
    picture.height = height;
    std::mt19937 random(seed);
    for (int i = 0; i < 256; ++i) {
        picture.palette.push_back(
            pc::Rgb8{static_cast<uint8_t>(random()), static_cast<uint8_t>(random()), static_cast<uint8_t>(random())});
    }
    picture.pixels.resize(static_cast<size_t>(width) * height);
    for (auto& p : picture.pixels) {
        p = static_cast<uint8_t>(random());
    }
    return picture;
}

// A new presenter has no earlier picture to compare with, so it draws everything. `size` must hold
// `pitch` times the rows down to the rectangle's bottom; what lies outside the rectangle stays 0.
std::vector<uint32_t> presentedFresh(const pc::Picture& picture, int pitch, const Rect& rect, size_t size)
{
    std::vector<uint32_t> fresh(size, 0);
    FramePresenter scratch;
    scratch.setTarget(fresh.data(), pitch, rect, PixelLayout{});
    std::vector<Rect> changed;
    scratch.present(picture, changed);
    return fresh;
}

TEST(FramePresenter, ChangesFarApartInARowLeaveTheWindowBetweenThemAlone)
{
    // Two sprites at either end of a row: what lies between them is not drawn again (a mark
    // put there stays), while what changed comes out as a whole redraw would.
    const Rect rect{0, 0, 1280, 960};
    std::vector<uint32_t> out(1280 * 960, 0);
    FramePresenter presenter;
    presenter.setTarget(out.data(), 1280, rect, PixelLayout{});
    pc::Picture picture = randomPicture(320, 200, 7);
    std::vector<Rect> changed;
    presenter.present(picture, changed);
    // Three changes lie close together at the left and one far to the right, all in source row 50.
    for (const int x : {10, 11, 20, 300}) {
        picture.pixels[50 * 320 + x] = static_cast<uint8_t>(picture.pixels[50 * 320 + x] + 1);
    }
    constexpr uint32_t kMark = 0x12345678;
    // The scale is 4 across and 4.8 down, so source row 50 covers output rows 240 to 244.8. Row
    // 242 is thus among the redrawn rows, and column 640 belongs to source column 160, between the
    // changes at 20 and 300.
    const size_t between = 242 * 1280 + 640;
    out[between] = kMark;
    changed.clear();
    presenter.present(picture, changed);
    EXPECT_EQ(out[between], kMark);
    std::vector<uint32_t> fresh = presentedFresh(picture, 1280, rect, out.size());
    // With the same mark in the whole redraw, the two buffers can be compared in full.
    fresh[between] = kMark;
    EXPECT_EQ(out, fresh);
}

TEST(FramePresenter, APictureOfAnotherSizeIsDrawnWhole)
{
    // A new video mode whose pixels partly match the old ones' bytes still comes out whole.
    const Rect rect{0, 0, 1280, 960};
    std::vector<uint32_t> out(1280 * 960, 0);
    FramePresenter presenter;
    presenter.setTarget(out.data(), 1280, rect, PixelLayout{});
    pc::Picture picture = randomPicture(320, 200, 8);
    std::vector<Rect> changed;
    presenter.present(picture, changed);
    pc::Picture wider = picture;
    wider.width = 640;
    wider.pixels.resize(640 * 200);
    // The first 32000 bytes stay equal to the old picture's and the rest is shifted. A presenter
    // that compared bytes without looking at the size would take that first part for unchanged.
    std::copy(picture.pixels.begin(), picture.pixels.end(), wider.pixels.begin() + 32000);
    presenter.present(wider, changed);
    EXPECT_EQ(out, presentedFresh(wider, 1280, rect, out.size()));
}

TEST(FramePresenter, APaletteChangeRedrawsEverything)
{
    std::vector<uint32_t> out(640 * 480, 0);
    FramePresenter presenter;
    // The layout puts red at bit 16, green at 8 and blue at 0 and sets the top byte, so the colour
    // 1, 2, 3 comes out as 0xFF010203.
    presenter.setTarget(out.data(), 640, Rect{0, 0, 640, 480}, PixelLayout{16, 8, 0, 0xFF000000u});
    pc::Picture picture;
    picture.width = 320;
    picture.height = 200;
    // Every pixel has index 5, so the one palette entry changed below alters the whole picture
    // while its bytes stay the same. The palette has to be compared as well as the pixels.
    picture.pixels.assign(64000, 5);
    picture.palette.assign(256, pc::Rgb8{});
    std::vector<Rect> changed;
    presenter.present(picture, changed);
    changed.clear();
    picture.palette[5] = pc::Rgb8{1, 2, 3};
    presenter.present(picture, changed);
    int area = 0;
    for (const Rect& r : changed) {
        area += r.width * r.height;
    }
    // The sum has to be exact, so an area reported twice would fail as surely as one left out.
    EXPECT_EQ(area, 640 * 480);
    EXPECT_EQ(out[12345], 0xFF010203u);
}

TEST(PictureLayout, TheLargest43RectangleCentredWithBars)
{
    using host::sdl::pictureRect;
    EXPECT_EQ(pictureRect(640, 480), (Rect{0, 0, 640, 480}));
    // 1080 rows allow 1440 columns at 4:3; the 480 left over make two bars of 240. In the 1281
    // wide window below, the one column left over goes to the right, as half of it rounds down to
    // 0.
    EXPECT_EQ(pictureRect(1920, 1080), (Rect{240, 0, 1440, 1080}));
    EXPECT_EQ(pictureRect(800, 800), (Rect{0, 100, 800, 600}));
    EXPECT_EQ(pictureRect(1281, 960), (Rect{0, 0, 1280, 960}));
}

TEST(PictureLayout, TheFirstWindowFitsTheDesktop)
{
    using host::sdl::firstWindowScale;
    EXPECT_EQ(firstWindowScale(1920, 1080), 3);
    EXPECT_EQ(firstWindowScale(2560, 1440), 4);
    EXPECT_EQ(firstWindowScale(3840, 2160), 7);
    EXPECT_EQ(firstWindowScale(1024, 768), 2);
    // The smallest desktop here still gets 2, the lowest scale that the command line takes.
    EXPECT_EQ(firstWindowScale(640, 480), 2);
}

// Window pixels become the fractions of the picture they lie at, which the pointer's model
// turns into the picture's pixels; off the picture (the bars) they are not over it.
TEST(PictureLayout, WindowPixelsMapToPicturePixelsAndTheBarsAreOffThePicture)
{
    const Rect rect{240, 0, 1440, 1080};
    // The same window point gives different pixels in different video modes, so the mode's width
    // and height are passed in.
    const auto pixel = [&](int x, int y, int width, int height) {
        const host::PicturePoint at = host::sdl::picturePointAt(rect, x, y);
        EXPECT_TRUE(at.over) << x << "," << y;
        return std::pair{host::picturePixel(at.x, width), host::picturePixel(at.y, height)};
    };
    EXPECT_EQ(pixel(240, 0, 320, 200), std::pair(0, 0));
    // A pixel of a 320x200 picture is 4.5 window columns wide and 5.4 rows high here. Column 244
    // is 4 in from the picture's edge, 4 / 4.5 = 0.89, so still pixel 0; column 245 gives 1.11 and
    // so pixel 1.
    EXPECT_EQ(pixel(244, 5, 320, 200), std::pair(0, 0));
    EXPECT_EQ(pixel(245, 5, 320, 200), std::pair(1, 0));
    EXPECT_EQ(pixel(1679, 1079, 320, 200), std::pair(319, 199));
    EXPECT_EQ(pixel(960, 540, 640, 200), std::pair(320, 100));
    // Column 239 is the last of the left bar, and 1680 = 240 + 1440 is the first past the picture.
    // The other two points lie outside the window itself, above and below.
    for (const auto& [x, y] : {std::pair{239, 500}, std::pair{1680, 500}, std::pair{10, -40}, std::pair{1900, 2000}}) {
        EXPECT_FALSE(host::sdl::picturePointAt(rect, x, y).over) << x << "," << y;
    }
    // An empty rectangle holds no point, not even its own corner, and has no width to make a
    // fraction of.
    EXPECT_FALSE(host::sdl::picturePointAt(Rect{}, 0, 0).over);
}

}  // namespace
