// The web host's keys and pointer, without a browser: what the page's events give the PC.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/web/page_keyboard.h"
#include "host/web/page_keys.h"
#include "host/web/page_pointer.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "support/test_host.h"

namespace {

using host::web::KeyModifiers;
using host::web::PageCommand;
using host::web::PageKeyboard;
using host::web::PagePointer;
using host::web::PicturePoint;
using host::web::translateKey;

std::vector<uint8_t> codesOf(pc::Machine& machine)
{
    std::vector<uint8_t> codes;
    while (machine.keyboard().keyWaiting()) codes.push_back(machine.keyboard().readCode());
    return codes;
}

void callDriver(pc::Machine& machine, uint16_t function)
{
    pc::MouseRegs regs{};
    regs.ax = function;
    machine.mouse().call(regs);
}

TEST(PageKeys, BrowserKeyNamesBecomeDosCodes)
{
    struct Case {
        std::string key;
        KeyModifiers modifiers;
        uint8_t code;
        uint8_t scan;
    };
    const Case cases[] = {
        {"Escape", {}, 27, 0},
        {"Enter", {}, 13, 0},
        {"Backspace", {}, 8, 0},
        {"Tab", {}, 9, 0},
        {"ArrowUp", {}, 0, pc::scan::kUp},
        {"ArrowLeft", {}, 0, pc::scan::kLeft},
        {"PageDown", {}, 0, pc::scan::kPageDown},
        {"Delete", {}, 0, pc::scan::kDelete},
        {"F1", {}, 0, pc::scan::kF1},
        {"F10", {}, 0, pc::scan::kF1 + 9},
        {"F11", {}, 0, pc::scan::kF11},
        {"a", {}, 'a', 0},
        {"Z", {}, 'Z', 0},
        {" ", {}, ' ', 0},
        {"~", {}, '~', 0},
        {"\xC3\xA9", {}, 130, 0},                    // é, as the player's layout types it
        {"c", {.ctrl = true}, 3, 0},                 // Ctrl+C
        {"Q", {.ctrl = true}, 17, 0},                // Ctrl+Shift+Q
        {"@", {.ctrl = true, .alt = true}, '@', 0},  // AltGr, as the browser reports it
    };
    for (const Case& c : cases) {
        const auto translated = translateKey(c.key, c.modifiers);
        ASSERT_TRUE(translated.pcKey.has_value()) << c.key;
        EXPECT_EQ(translated.pcKey->code, c.code) << c.key;
        EXPECT_EQ(translated.pcKey->scan, c.scan) << c.key;
        EXPECT_EQ(translated.command, PageCommand::None) << c.key;
    }
    // Keys that are no PC key: modifiers alone, dead keys, characters outside code page 437,
    // Ctrl with a non-letter.
    for (const std::string key : {"Shift", "Control", "Dead", "Unidentified", "\xE2\x82\xAC", "CapsLock"}) {
        EXPECT_FALSE(translateKey(key, {}).pcKey.has_value()) << key;
    }
    EXPECT_FALSE(translateKey("1", {.ctrl = true}).pcKey.has_value());
    EXPECT_EQ(translateKey("F12", {}).command, PageCommand::Screenshot);
    EXPECT_EQ(translateKey("Enter", {.alt = true}).command, PageCommand::ToggleFullscreen);
    EXPECT_FALSE(translateKey("Enter", {.alt = true}).pcKey.has_value());
}

TEST(PageKeyboard, APressReachesThePcOnceAndAHeldKeyRepeatsAtTheTypematicRate)
{
    tangleroo::testing::TestHost host;
    pc::Machine machine(host);
    PageKeyboard keys;
    EXPECT_EQ(keys.press(machine, "ArrowDown", {}, false, 7, 0), PageCommand::None);
    // The browser's own repeats are dropped; the PC's typematic repeats instead.
    keys.press(machine, "ArrowDown", {}, true, 7, 30000);
    EXPECT_EQ(codesOf(machine), (std::vector<uint8_t>{0, pc::scan::kDown}));
    ASSERT_EQ(keys.nextRepeatUs(), pc::Typematic::kDelayUs);
    keys.deliverRepeats(machine, pc::Typematic::kDelayUs + pc::Typematic::kIntervalUs);
    EXPECT_EQ(codesOf(machine), (std::vector<uint8_t>{0, pc::scan::kDown, 0, pc::scan::kDown}));
    // Releasing another key leaves the repeat; releasing this one ends it.
    keys.release(8);
    EXPECT_TRUE(keys.nextRepeatUs().has_value());
    keys.release(7);
    EXPECT_FALSE(keys.nextRepeatUs().has_value());
    // The page's own keys never reach the PC.
    EXPECT_EQ(keys.press(machine, "F12", {}, false, 9, 0), PageCommand::Screenshot);
    EXPECT_FALSE(machine.keyboard().keyWaiting());
}

TEST(PagePointer, OnTheMenuTheArrowFollowsThePointerOverThePicture)
{
    tangleroo::testing::TestHost host;
    pc::Machine machine(host);
    machine.video().setMode(pc::kModeGraphics);
    callDriver(machine, 0x01);  // show the cursor
    PagePointer pointer(1.0);
    pointer.update(machine, 320, 200);
    ASSERT_FALSE(pointer.wantsLock());

    pointer.motion(machine, 5, 5, PicturePoint{0.5, 0.25, true});
    EXPECT_EQ(machine.mouse().screenX(), 160);
    EXPECT_EQ(machine.mouse().screenY(), 50);
    // Off the picture the arrow stays, and a press there is not the game's.
    pointer.motion(machine, 5, 5, PicturePoint{1.2, 0.25, false});
    EXPECT_EQ(machine.mouse().screenX(), 160);
    EXPECT_FALSE(pointer.button(machine, 0, true, PicturePoint{1.2, 0.25, false}));
    // A click lands where it is made, and the press is one the program must see.
    EXPECT_TRUE(pointer.button(machine, 0, true, PicturePoint{0.999, 0.999, true}));
    EXPECT_EQ(machine.mouse().screenX(), 319);
    EXPECT_EQ(machine.mouse().screenY(), 199);
    EXPECT_EQ(machine.mouse().buttons(), 1);
    EXPECT_TRUE(pointer.button(machine, 0, false, PicturePoint{0.999, 0.999, true}));
    EXPECT_EQ(machine.mouse().buttons(), 0);
}

TEST(PagePointer, InAGameMotionIsMickeysWhileLockedAndTheClickThatRelocksIsThePages)
{
    tangleroo::testing::TestHost host;
    pc::Machine machine(host);
    machine.video().setMode(pc::kModeGraphics);
    PagePointer pointer(0.5);
    pointer.update(machine, 320, 200);
    ASSERT_TRUE(pointer.wantsLock());
    const int startX = machine.mouse().reportedX();

    // Without the lock the pointer's motion is not the game's.
    pointer.motion(machine, 40, 0, {});
    EXPECT_EQ(machine.mouse().reportedX(), startX);

    pointer.lockChanged(machine, true);
    // Half a mickey a pixel: the halves add up rather than being lost.
    for (int i = 0; i < 8; ++i) pointer.motion(machine, 1, 0, {});
    EXPECT_EQ(machine.mouse().reportedX(), startX + 4);
    EXPECT_TRUE(pointer.button(machine, 0, true, {}));
    EXPECT_EQ(machine.mouse().buttons(), 1);

    // The browser takes the lock away (Esc): a held button is let go.
    pointer.lockChanged(machine, false);
    EXPECT_EQ(machine.mouse().buttons(), 0);
    // The click that takes the lock back does not fire, nor does its release reach the game.
    EXPECT_FALSE(pointer.button(machine, 0, true, {}));
    pointer.lockChanged(machine, true);
    EXPECT_FALSE(pointer.button(machine, 0, false, {}));
    EXPECT_EQ(machine.mouse().buttons(), 0);
    EXPECT_TRUE(pointer.button(machine, 0, true, {}));
    EXPECT_EQ(machine.mouse().buttons(), 1);
}

}  // namespace
