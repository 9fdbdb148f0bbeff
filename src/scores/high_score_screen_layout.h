// Where the high-score screen puts things. Cells count from 1.
#pragma once

namespace tangleroo {

// Table row i is on screen row i + kFirstListRow.
constexpr int kFirstListRow = 4;
constexpr int kPositionColumn = 1;
constexpr int kNameColumn = 5;
constexpr int kScoreColumn = 13;
constexpr int kLevelColumn = 25;
constexpr int kDateColumn = 32;

}  // namespace tangleroo
