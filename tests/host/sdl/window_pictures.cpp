/*
 * Judges captures of a window, mostly against pictures the program makes without one. Each check
 * finds the rectangle the picture fills in the capture; the comparisons then read the middle of
 * each enlarged pixel, so the window may be larger than the picture. A capture of width 0 matches
 * nothing.
 */
#include "host/sdl/window_pictures.h"

#include <array>

#include "pc/mouse.h"

namespace tangleroo::testing {

const Screenshot& headlessTitle()
{
    // Made on the first call and kept, so repeated polling of a window runs the scenario once.
    static const Screenshot shot = [] {
        const auto run = runScenario("wait 1500\nscreenshot title.png\n",
                                     {.files = {TANGLEROO_TITLE_PICTURE}, .contents = {}, .args = {}});
        return run.screenshot("title.png");
    }();
    return shot;
}

bool showsWholeTitle(const Capture& shot)
{
    if (shot.width == 0) return false;
    const host::sdl::Rect rect = host::sdl::pictureRect(shot.width, shot.height);
    const Screenshot& expected = headlessTitle();
    int wrong = 0;
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            const int wx = rect.x + (2 * x + 1) * rect.width / (2 * expected.width);
            const int wy = rect.y + (2 * y + 1) * rect.height / (2 * expected.height);
            if (shot.at(wx, wy) != expected.rgb(x, y)) ++wrong;
        }
    }
    // Fewer than one pixel in a hundred may differ: of 320 by 200, 639 pass and 640 fail.
    return wrong < expected.width * expected.height / 100;
}

bool showsExactly(const Capture& shot, const Screenshot& expected)
{
    if (shot.width == 0) return false;
    const host::sdl::Rect rect = host::sdl::pictureRect(shot.width, shot.height);
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            const auto [wx, wy] = windowPixel(rect, x, y);
            if (shot.at(wx, wy) != expected.rgb(x, y)) return false;
        }
    }
    return true;
}

std::pair<int, int> windowPixel(const host::sdl::Rect& rect, int x, int y)
{
    // The divisors are twice 320 and twice 200. In a rectangle 960 wide, x = 1 covers offsets 3 to
    // 5 and gives 3 * 960 / 640 = 4.
    return {rect.x + (2 * x + 1) * rect.width / 640, rect.y + (2 * y + 1) * rect.height / 400};
}

Screenshot withArrow(Screenshot picture, int x, int y)
{
    for (int row = 0; row < 16 && y + row < picture.height; ++row) {
        for (int bit = 0; bit < 16 && x + bit < picture.width; ++bit) {
            const uint16_t mask = static_cast<uint16_t>(0x8000 >> bit);
            uint8_t& pixel = picture.pixels[static_cast<size_t>(y + row) * picture.width + x + bit];
            // A clear screen bit blacks the pixel; a set cursor bit then flips its low four bits,
            // so 0 becomes 15 and a kept 9 becomes 6.
            const uint8_t kept = (pc::kArrowCursor.screen[row] & mask) != 0 ? pixel : 0;
            pixel = static_cast<uint8_t>(kept ^ ((pc::kArrowCursor.cursor[row] & mask) != 0 ? 0x0F : 0));
        }
    }
    return picture;
}

bool boxIn(const Capture& shot, Band band)
{
    // The box's paper, as the window draws it.
    constexpr std::array<uint8_t, 3> kPaper = {24, 24, 56};
    if (shot.width == 0) return false;
    const host::sdl::Rect rect = host::sdl::pictureRect(shot.width, shot.height);
    // In a picture 400 high the bottom band is rows 320 to 399, the middle one 160 to 239.
    const int top = band == Band::Bottom ? rect.y + rect.height * 4 / 5 : rect.y + rect.height * 2 / 5;
    const int bottom = band == Band::Bottom ? rect.y + rect.height : rect.y + rect.height * 3 / 5;
    for (int y = top; y < bottom; y += 2) {
        for (int x = rect.x; x < rect.x + rect.width; x += 2) {
            if (shot.at(x, y) == kPaper) return true;
        }
    }
    return false;
}

}  // namespace tangleroo::testing
