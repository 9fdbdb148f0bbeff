/*
 * Runs a test body on a machine of its own over a painted background, and models the picture the
 * test expects. An ExpectedScreen starts from the background, a single index or the live screen;
 * restore and draw then change it in call order, and screenIs compares the result with the real
 * screen. restore and draw read BackgroundBuffer when they are called, so they belong inside the
 * body given to run.
 */
#include "creature_sandbox.h"

#include <cstring>

#include "display/screen.h"
#include "pc/dos.h"
#include "shell/globals.h"

namespace tangleroo::testing::sandbox {

namespace {

constexpr uint8_t kFirstPatternIndex = 224;
constexpr int kPatternIndexes = 31;

void paintBackground()
{
    for (int at = 0; at < kScreenBytes; ++at) {
        // One pixel to the right adds 7 and one row down adds 2241 % 31 = 9, so neighbours differ.
        // Pixel (1, 1) is at 321 and gets 224 + 2248 % 31 = 240.
        BackgroundBuffer[at] =
            static_cast<uint8_t>(kFirstPatternIndex + (at * 7 + at / kScreenWidth) % kPatternIndexes);
    }
}

bool onScreen(int x, int y) { return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight; }

}  // namespace

Sandbox::Sandbox(int64_t epochSeconds) : host_(epochSeconds), machine_(host_) {}

void Sandbox::run(const std::function<void()>& body)
{
    machine_.run([&] {
        setVideoMode(pc::kModeGraphics);
        resetGameGlobals();
        paintBackground();
        std::memcpy(screen(), BackgroundBuffer, kScreenBytes);
        body();
        // A failed ASSERT in body only returns from body, so this reset still runs and its changes
        // to the globals don't stay behind.
        resetGameGlobals();
        return 0;
    });
}

uint8_t backgroundAt(int x, int y) { return BackgroundBuffer[y * kScreenWidth + x]; }

ExpectedScreen ExpectedScreen::background()
{
    ExpectedScreen expected;
    expected.pixels_.assign(BackgroundBuffer, BackgroundBuffer + kScreenBytes);
    return expected;
}

ExpectedScreen ExpectedScreen::filled(uint8_t index)
{
    ExpectedScreen expected;
    expected.pixels_.assign(kScreenBytes, index);
    return expected;
}

ExpectedScreen ExpectedScreen::current()
{
    ExpectedScreen expected;
    expected.pixels_.assign(screen(), screen() + kScreenBytes);
    return expected;
}

void ExpectedScreen::show() const { std::memcpy(screen(), pixels_.data(), kScreenBytes); }

ExpectedScreen& ExpectedScreen::restore(int x, int y, int width, int height)
{
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            if (!onScreen(x + i, y + j)) continue;
            const int at = (y + j) * kScreenWidth + x + i;
            pixels_[at] = BackgroundBuffer[at];
        }
    }
    return *this;
}

ExpectedScreen& ExpectedScreen::draw(int x, int y, const uint8_t* image, int width, int height)
{
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            if (!onScreen(x + i, y + j)) continue;
            const int at = (y + j) * kScreenWidth + x + i;
            const uint8_t pixel = image[j * width + i];
            // A 0 byte puts back the background, not what pixels_ held, so a later figure's
            // transparent bytes erase an earlier figure under them.
            pixels_[at] = pixel != 0 ? pixel : BackgroundBuffer[at];
        }
    }
    return *this;
}

::testing::AssertionResult screenIs(const ExpectedScreen& expected)
{
    const uint8_t* actual = screen();
    int differing = 0;
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    for (int at = 0; at < kScreenBytes; ++at) {
        if (actual[at] == expected.pixels()[at]) continue;
        // Counting goes on past 8, so the message lists eight pixels at most but ends with the
        // full total.
        if (++differing <= 8) {
            failure << "(" << at % kScreenWidth << ", " << at / kScreenWidth << ") is " << int{actual[at]}
                    << ", expected " << int{expected.pixels()[at]} << "; ";
        }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    return failure << differing << " pixels differ";
}

}  // namespace tangleroo::testing::sandbox
