// Where the high-score screen puts things and in which colours (the text modes' colour
// numbers, as conio's textcolor and textbackground take them). Cells count from 1.
#pragma once

namespace tangleroo {

constexpr int kBlue = 1;
constexpr int kCyan = 3;
constexpr int kRed = 4;
constexpr int kMagenta = 5;
constexpr int kBrown = 6;
constexpr int kLightGrey = 7;
constexpr int kWhite = 15;
constexpr int kBlink = 128;

// Table row i is on screen row i + kFirstListRow.
constexpr int kFirstListRow = 4;
constexpr int kPositionColumn = 1;
constexpr int kNameColumn = 5;
constexpr int kScoreColumn = 13;
constexpr int kLevelColumn = 25;
constexpr int kDateColumn = 32;

constexpr int kEnterKey = 13;
constexpr int kEscapeKey = 27;

}  // namespace tangleroo
