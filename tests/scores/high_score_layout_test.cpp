/*
 * Pins down the byte layout of a saved high-score table and the repair of its texts. The fields
 * lie one block after another: names from byte 0, scores from 80, levels from 160 and dates from
 * 200, with 20 rows of 4, 4, 2 and 9 bytes. Some tests compare encoded bytes with offsets written
 * out by hand, and others send a table through encoding and decoding. The last two feed in texts
 * that have no terminator.
 */
#include "scores/high_score_layout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "scores/high_score_file.h"

namespace tangleroo {
namespace {

HighScoreTable variedTable()
{
    HighScoreTable table{};
    for (int i = 0; i < kHighScoreRows; ++i) {
        const char name[4] = {static_cast<char>('A' + i), static_cast<char>(0xE0 + i), ' ', 0};
        std::memcpy(table.names[i], name, 4);
        table.scores[i] = 4294967295u - static_cast<uint32_t>(i) * 0x01020304u;
        // Even rows count down from 500 and odd ones up from -32768, so row 1 holds -32767 and
        // both signs make the round trip.
        table.levels[i] = static_cast<int16_t>(i % 2 == 0 ? 500 - i : -32768 + i);
        std::snprintf(table.dates[i], 9, "%2i/%2i/%2i", 1 + i % 12, 1 + i, 99 - i);
    }
    return table;
}

// Compares whole tables byte by byte, so bytes behind a text's terminator count as well.
bool sameTable(const HighScoreTable& a, const HighScoreTable& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(HighScoreLayout, DefaultListBytes)
{
    HighScoreBytes expected{};
    for (int i = 0; i < 20; ++i) {
        std::memcpy(&expected[4 * i], "---", 4);
        expected[160 + 2 * i] = 1;
        // The backslashes keep two question marks and a slash from being read as a trigraph. Nine
        // bytes include the terminator.
        std::memcpy(&expected[200 + 9 * i], "?\?/?\?/?\?", 9);
    }
    HighScoreTable table{};
    setDefaultHighScores(table);
    EXPECT_EQ(encodeHighScores(table), expected);
}

TEST(HighScoreLayout, IntegersAreLittleEndianAtTheirOffsets)
{
    HighScoreTable table{};
    table.scores[3] = 0x01020304u;
    table.scores[19] = 4294967295u;
    table.levels[0] = -2;
    table.levels[19] = 0x1234;
    const HighScoreBytes bytes = encodeHighScores(table);
    // The chosen score has no zero byte, so the literal is not cut short. Row 3 starts at 80 + 3 *
    // 4 = 92.
    EXPECT_EQ(std::string(bytes.begin() + 92, bytes.begin() + 96), std::string("\x04\x03\x02\x01"));
    EXPECT_EQ(std::string(bytes.begin() + 156, bytes.begin() + 160), std::string(4, '\xFF'));
    EXPECT_EQ(bytes[160], 0xFE);
    EXPECT_EQ(bytes[161], 0xFF);
    EXPECT_EQ(bytes[198], 0x34);
    EXPECT_EQ(bytes[199], 0x12);
}

TEST(HighScoreLayout, DecodeGivesBackWhatWasEncoded)
{
    const HighScoreTable table = variedTable();
    const HighScoreTable decoded = decodeHighScores(encodeHighScores(table));
    EXPECT_TRUE(sameTable(decoded, table));
    EXPECT_EQ(decoded.scores[0], 4294967295u);
    EXPECT_EQ(decoded.levels[1], -32767);
}

TEST(HighScoreLayout, TextsFillingTheirFieldAreCutToTheirLength)
{
    HighScoreBytes bytes{};
    // No field has a terminator now, so the last byte of every text must give way to one.
    bytes.fill('A');
    const HighScoreTable table = decodeHighScores(bytes);
    for (int i = 0; i < 20; ++i) {
        EXPECT_STREQ(table.names[i], "AAA");
        EXPECT_STREQ(table.dates[i], "AAAAAAAA");
        EXPECT_EQ(table.scores[i], 0x41414141u);
        EXPECT_EQ(table.levels[i], 0x4141);
    }
}

TEST(HighScoreLayout, RepairCutsOnlyTextsWithoutTerminator)
{
    struct Case {
        char name[4];
        char date[9];
        char repairedName[4];
        char repairedDate[9];
    };
    // Whatever follows a terminator stays; so do empty texts, as a short file leaves them.
    constexpr Case cases[] = {
        {{'Q', 'R', 'S', 'T'},
         {'1', '2', '/', '3', '1', '/', '9', '9', '!'},
         {'Q', 'R', 'S', 0},
         {'1', '2', '/', '3', '1', '/', '9', '9', 0}},
        {{'X', 'Y', 'Z', 0},
         {'?', 0, '?', '?', '?', '?', '?', '?', '?'},
         {'X', 'Y', 'Z', 0},
         {'?', 0, '?', '?', '?', '?', '?', '?', '?'}},
        {{'A', 0, 'B', 'C'},
         {0, 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'},
         {'A', 0, 'B', 'C'},
         {0, 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'}},
        {{0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        HighScoreTable table{};
        std::memcpy(table.names[7], c.name, 4);
        std::memcpy(table.dates[7], c.date, 9);
        repairTexts(table);
        // Compared as memory, not as strings, because the bytes behind a terminator must survive
        // too.
        EXPECT_EQ(std::memcmp(table.names[7], c.repairedName, 4), 0) << c.name[0];
        EXPECT_EQ(std::memcmp(table.dates[7], c.repairedDate, 9), 0) << c.name[0];
    }
}

}  // namespace
}  // namespace tangleroo
