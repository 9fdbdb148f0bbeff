// When the hint at a wait for a key is due: getch waiting in the graphics mode with nothing
// typed, and not line input or a text screen, which show what they want.
#include "host/common/key_wait_hint.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "host/common/named_keys.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "support/test_host.h"

namespace {

using tangleroo::testing::TestHost;

constexpr uint64_t kSecond = 1000000;

// Runs `wait` after the video mode `mode`, looking at PC times 1 s, 3.9 s, 4.1 s and 6 s from
// the start whether the hint shows; a key at 7 s ends the wait.
std::map<uint64_t, bool> hintsDuring(uint8_t mode, const std::function<void()>& wait)
{
    TestHost host;
    std::map<uint64_t, bool> shown;
    for (const uint64_t at : {kSecond, uint64_t{3900000}, uint64_t{4100000}, 6 * kSecond}) {
        host.at(at, [&shown, at](pc::Machine& m) { shown[at] = host::keyWaitHintShown(m, m.nowUs()); });
    }
    host.at(7 * kSecond, [](pc::Machine& m) {
        m.pressKey(*host::keyNamedInScript("enter"));
        m.pressKey(*host::keyNamedInScript("enter"));
    });
    pc::Machine machine(host);
    machine.run([&] {
        pc::setVideoMode(mode);
        wait();
        return 0;
    });
    return shown;
}

TEST(KeyWaitHint, ComesAfterFourSecondsOfGetchInTheGraphicsModeOnly)
{
    const auto getch = [] { pc::getch(); };
    EXPECT_EQ(hintsDuring(pc::kModeGraphics, getch),
              (std::map<uint64_t, bool>{{kSecond, false}, {3900000, false}, {4100000, true}, {6 * kSecond, true}}));

    const std::map<uint64_t, bool> never = {{kSecond, false}, {3900000, false}, {4100000, false}, {6 * kSecond, false}};
    EXPECT_EQ(hintsDuring(pc::kModeText80, getch), never) << "a text screen";
    EXPECT_EQ(hintsDuring(pc::kModeGraphics,
                          [] {
                              int value = 0;
                              pc::scanfInt(&value);
                          }),
              never)
        << "line input";
    // Polling for a key is no wait for one.
    EXPECT_EQ(hintsDuring(pc::kModeGraphics,
                          [] {
                              while (!pc::kbhit()) {
                              }
                              pc::getch();
                          }),
              never)
        << "kbhit";
}

}  // namespace
