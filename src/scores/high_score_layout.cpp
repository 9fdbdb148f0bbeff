/*
 * Turns the score table into the bytes of the score file and back. Encoding and decoding walk the
 * rows with the same offsets and the same integer helpers, so a change to one needs its mirror in
 * the other. Only decoding repairs texts; encoding copies each text field whole, with whatever
 * follows its zero.
 */
#include "scores/high_score_layout.h"

#include <algorithm>
#include <cstring>

namespace tangleroo {

namespace {

void putUint32(uint8_t* out, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        // Lowest byte first: 258, which is 0x0102, is stored as 2, 1, 0, 0.
        out[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

uint32_t getUint32(const uint8_t* in)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        // Widened before the shift: as an int, a byte of 128 or more shifted by 24 would reach the
        // sign bit.
        value |= static_cast<uint32_t>(in[i]) << (8 * i);
    }
    return value;
}

void putInt16(uint8_t* out, int16_t value)
{
    // Through unsigned, so that the shift below moves plain bits: -2 becomes 0xFFFE and is stored
    // as FE, FF.
    const auto bits = static_cast<uint16_t>(value);
    out[0] = static_cast<uint8_t>(bits);
    out[1] = static_cast<uint8_t>(bits >> 8);
}

int16_t getInt16(const uint8_t* in) { return static_cast<int16_t>(static_cast<uint16_t>(in[0] | (in[1] << 8))); }

template <std::size_t N>
void terminateIfFull(char (&text)[N])
{
    if (std::find(text, text + N, '\0') == text + N) {
        text[N - 1] = '\0';
    }
}

}  // namespace

HighScoreBytes encodeHighScores(const HighScoreTable& table)
{
    HighScoreBytes bytes{};
    for (int i = 0; i < kHighScoreRows; ++i) {
        std::memcpy(&bytes[kHighScoreNamesOffset + kNameBytes * i], table.names[i], kNameBytes);
        putUint32(&bytes[kHighScoreScoresOffset + 4 * i], table.scores[i]);
        putInt16(&bytes[kHighScoreLevelsOffset + 2 * i], table.levels[i]);
        std::memcpy(&bytes[kHighScoreDatesOffset + kDateBytes * i], table.dates[i], kDateBytes);
    }
    return bytes;
}

HighScoreTable decodeHighScores(const HighScoreBytes& bytes)
{
    HighScoreTable table{};
    for (int i = 0; i < kHighScoreRows; ++i) {
        std::memcpy(table.names[i], &bytes[kHighScoreNamesOffset + kNameBytes * i], kNameBytes);
        table.scores[i] = getUint32(&bytes[kHighScoreScoresOffset + 4 * i]);
        table.levels[i] = getInt16(&bytes[kHighScoreLevelsOffset + 2 * i]);
        std::memcpy(table.dates[i], &bytes[kHighScoreDatesOffset + kDateBytes * i], kDateBytes);
    }
    repairTexts(table);
    return table;
}

void repairTexts(HighScoreTable& table)
{
    for (int i = 0; i < kHighScoreRows; ++i) {
        terminateIfFull(table.names[i]);
        terminateIfFull(table.dates[i]);
    }
}

}  // namespace tangleroo
