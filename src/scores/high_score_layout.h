// The score file's 380 bytes: the table's four parallel arrays one after the other,
// integers little-endian, no header. The bytes are built field by field rather than
// copied out of memory, so the file reads the same whatever the host's byte order or
// struct packing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "scores/high_score_table.h"

namespace tangleroo {

constexpr std::size_t kNameBytes = sizeof HighScoreTable{}.names[0];  // 4
constexpr std::size_t kDateBytes = sizeof HighScoreTable{}.dates[0];  // 9

constexpr std::size_t kHighScoreNamesOffset = 0;
constexpr std::size_t kHighScoreScoresOffset = 80;
constexpr std::size_t kHighScoreLevelsOffset = 160;
constexpr std::size_t kHighScoreDatesOffset = 200;
constexpr std::size_t kHighScoreFileBytes = 380;
static_assert(kHighScoreScoresOffset == kHighScoreNamesOffset + kHighScoreRows * kNameBytes);
static_assert(kHighScoreLevelsOffset == kHighScoreScoresOffset + kHighScoreRows * 4);
static_assert(kHighScoreDatesOffset == kHighScoreLevelsOffset + kHighScoreRows * 2);
static_assert(kHighScoreFileBytes == kHighScoreDatesOffset + kHighScoreRows * kDateBytes);

using HighScoreBytes = std::array<uint8_t, kHighScoreFileBytes>;

HighScoreBytes encodeHighScores(const HighScoreTable& table);

// Every field of the table from the bytes, then repairTexts.
HighScoreTable decodeHighScores(const HighScoreBytes& bytes);

// A name or a date that fills its whole field without a terminating zero keeps its first
// three (eight) characters and gets its zero back, so that no text runs into the next
// field. Shorter texts are left as they are.
void repairTexts(HighScoreTable& table);

}  // namespace tangleroo
