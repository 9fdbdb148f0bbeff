// The web host's keys, without a browser: what the page's events give the PC.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/web/page_keyboard.h"
#include "host/web/page_keys.h"
#include "pc/machine.h"
#include "support/test_host.h"

namespace {

using host::web::KeyModifiers;
using host::web::PageCommand;
using host::web::PageKeyboard;
using host::web::translateKey;

std::vector<uint8_t> codesOf(pc::Machine& machine)
{
    std::vector<uint8_t> codes;
    while (machine.keyboard().keyWaiting()) codes.push_back(machine.keyboard().readCode());
    return codes;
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
        // The named keys are the table's (tests/host/common/named_keys_test.cpp); Ctrl leaves them so.
        {"Escape", {.ctrl = true}, 27, 0},
        {"ArrowUp", {.ctrl = true}, 0, pc::scan::kUp},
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
    EXPECT_EQ(translateKey("F12", {.ctrl = true}).command, PageCommand::ToggleRecording);
    EXPECT_EQ(translateKey("Enter", {.alt = true}).command, PageCommand::ToggleFullscreen);
    EXPECT_FALSE(translateKey("Enter", {.alt = true}).pcKey.has_value());
}

TEST(PageKeyboard, APressReachesThePcOnceAndRepeatsUntilItsPhysicalKeyComesUp)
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

}  // namespace
