/*
 * Checks that the table of named keys and the lookups by name agree. One test walks the table and
 * takes each key through its script name, a parsed one-line script and, where it has them, its
 * browser name and SDL key, expecting the same code and scan each time. Another makes sure that no
 * name stands for two keys. The last pins down the codes behind a list of script names, and the
 * first test carries these over to the other ways in.
 */
#include "host/common/named_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "host/headless/script.h"
#include "host/web/page_keys.h"

namespace {

using host::namedKeys;

// An empty result compares as unequal, so a lookup that finds nothing fails the check.
bool same(const std::optional<pc::KeyPress>& a, const pc::KeyPress& b)
{
    return a.has_value() && a->code == b.code && a->scan == b.scan;
}

TEST(NamedKeys, EachKeyIsTheSamePcKeyInTheScriptOnThePageAndInTheWindow)
{
    for (const host::NamedKey& key : namedKeys()) {
        SCOPED_TRACE(std::string(key.script));
        EXPECT_TRUE(same(host::keyNamedInScript(key.script), key.press));
        const auto script = host::headless::parseScript("key " + std::string(key.script) + "\n");
        ASSERT_TRUE(script.script.has_value());
        ASSERT_EQ(script.script->commands.size(), 1u);
        EXPECT_TRUE(same(script.script->commands[0].key, key.press));

        if (!key.browser.empty()) {
            EXPECT_TRUE(same(host::keyNamedByBrowser(key.browser), key.press));
            // F12 is the page's own: it saves the picture.
            const host::web::PageKey page = host::web::translateKey(key.browser, {});
            if (key.browser == "F12") {
                EXPECT_EQ(page.command, host::web::PageCommand::Screenshot);
            } else {
                EXPECT_TRUE(same(page.pcKey, key.press));
            }
        }
        // 0 marks a key without an SDL key, as an empty browser name marks one without a name in
        // the browser.
        if (key.sdlKey != 0) {
            EXPECT_TRUE(same(host::keyOfSdlKey(key.sdlKey), key.press));
        }
    }
}

TEST(NamedKeys, NoNameMeansTwoKeys)
{
    std::set<std::string_view> script;
    std::set<std::string_view> browser;
    std::set<int32_t> sdl;
    for (const host::NamedKey& key : namedKeys()) {
        EXPECT_TRUE(script.insert(key.script).second) << key.script;
        if (!key.browser.empty()) {
            EXPECT_TRUE(browser.insert(key.browser).second) << key.browser;
        }
        if (key.sdlKey != 0) {
            EXPECT_TRUE(sdl.insert(key.sdlKey).second) << key.sdlKey;
        }
    }
    EXPECT_FALSE(host::keyNamedInScript("").has_value());
    EXPECT_FALSE(host::keyNamedByBrowser("").has_value());
    EXPECT_FALSE(host::keyOfSdlKey(0).has_value());
}

// What DOS reads for a few of them, as a PC keyboard sends them.
TEST(NamedKeys, TheControlAndExtendedKeysAreReadAsOnThePc)
{
    struct Case {
        std::string_view script;
        uint8_t code;
        uint8_t scan;
    };
    // The first six keys have a code and scan 0; the others have code 0, and only the scan tells
    // them apart. The scans are not one run: f10 is 68 but f11 is 133.
    const Case cases[] = {
        {"esc", 27, 0},    {"enter", 13, 0}, {"backspace", 8, 0}, {"tab", 9, 0},   {"hash", '#', 0},
        {"space", ' ', 0}, {"up", 0, 72},    {"down", 0, 80},     {"left", 0, 75}, {"right", 0, 77},
        {"home", 0, 71},   {"end", 0, 79},   {"pgup", 0, 73},     {"pgdn", 0, 81}, {"ins", 0, 82},
        {"del", 0, 83},    {"f1", 0, 59},    {"f10", 0, 68},      {"f11", 0, 133}, {"f12", 0, 134},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(same(host::keyNamedInScript(c.script), {c.code, c.scan})) << c.script;
    }
}

}  // namespace
