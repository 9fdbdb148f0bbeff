// A head's decision at a cell boundary, for every state, and the zigzags and edge escapes
// that follow from it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "creatures/millipede.h"
#include "creatures/millipede_fixture.h"
#include "world/world_state.h"

namespace tangleroo::testing {
namespace {

// The sides are single bits, so one byte can carry a combination of them: kRight | kBelow is 10
// and kAllSides is 15. Counting from 0 to 15 therefore runs through each set of blocked sides
// once, which the edge test below relies on.
enum Side : uint8_t { kNone = 0, kLeft = 1, kRight = 2, kAbove = 4, kBelow = 8 };
constexpr uint8_t kAllSides = kLeft | kRight | kAbove | kBelow;

// Which way a boxed-in head's random choice is made to fall. kNone leaves the choice unforced, so
// a row that uses it must have an outcome that does not depend on the draw, or it would fail now
// and then.
enum class Draw { kNone, kEat, kEscape };

// One row of the tables: the head and its surroundings before the update, then what the update
// must leave behind. Positions are pixels and lie on a cell boundary, as a head decides only
// there; the cell is the pixel divided by 8, so (312, 40) is cell (39, 5).
struct DecisionCase {
    // Becomes part of the test's name, so it must be made of letters and digits and be unique
    // within its table. Two tables may share a name because their suites have different prefixes.
    std::string name;
    // The tables write states as numbers: 1 and 2 move left and right, 3 and 4 drop turning right
    // and left, 5 and 6 climb turning right and left, 7 and 8 go diagonally down left and down
    // right, 10 and 11 up right and up left.
    uint8_t state;
    int16_t x;
    int16_t y;
    uint8_t climbing;
    uint8_t mushrooms;  // sides blocked by a mushroom
    uint8_t marks;      // sides blocked by another segment's mark
    Draw draw;
    uint8_t expectedState;
    uint8_t expectedClimbing;
    // Empty means that the update must queue no change to the field at all. A head that eats its
    // way out queues one: from cell (10, 5) moving left, FieldChange{9, 5, 0} clears the cell
    // beside it.
    std::optional<FieldChange> expectedChange;
};

// Where the first step of a movement takes the head.
// clang-format off
void stepOf(uint8_t state, int& dx, int& dy)
{
    // State 11, up left, has no label of its own and is taken by the default, so a new state needs
    // its own case here or it would be checked as an up-left step.
    switch (state) {
    case kMoveLeft: dx = -1; dy = 0; return;
    case kMoveRight: dx = 1; dy = 0; return;
    case kDropTurningRight:
    case kDropTurningLeft:
    case kEntering: dx = 0; dy = 1; return;
    case kClimbTurningRight:
    case kClimbTurningLeft: dx = 0; dy = -1; return;
    case kDownLeft: dx = -1; dy = 1; return;
    case kDownRight: dx = 1; dy = 1; return;
    case kUpRight: dx = 1; dy = -1; return;
    default: dx = -1; dy = -1; return;
    }
}
// clang-format on

class MillipedeHeadDecision : public MillipedeFixture, public ::testing::WithParamInterface<DecisionCase> {
protected:
    // Shuts the sides named in the row around the head's cell, with mushrooms or with marks. Both
    // masks are tested for a side independently, so a row can mix them, as when a mushroom lies to
    // the left and a mark to the right.
    void block(const DecisionCase& c)
    {
        const int column = c.x >> 3;
        const int row = c.y >> 3;
        const struct {
            uint8_t side;
            int column;
            int row;
        } cells[] = {
            {kLeft, column - 1, row}, {kRight, column + 1, row}, {kAbove, column, row - 1}, {kBelow, column, row + 1}};
        for (const auto& cell : cells) {
            // A head at an edge has neighbours outside the grid, such as column -1 for x = 0, and
            // writing there must be avoided. Row 0 is left out too, as mushrooms are placed from
            // row 1 down.
            const bool inGrid = cell.column >= 0 && cell.column < kGridColumns && cell.row >= 1 && cell.row < kGridRows;
            if (!inGrid) continue;
            if (c.mushrooms & cell.side) putMushroom(cell.column, cell.row);
            if (c.marks & cell.side) markCell(cell.column, cell.row);
        }
    }
};

// A single update has to do two things at a boundary: choose the new move and make its first step.
// The test thus checks the decision and a shift of one pixel together, and a head that chose
// correctly but waited a frame before moving would fail.
TEST_P(MillipedeHeadDecision, ChoosesTheMoveAndMakesItsFirstStep)
{
    const DecisionCase& c = GetParam();
    MillipedeSegment& head = placeHead(c.x, c.y, c.state, c.climbing);
    block(c);
    // The draw has to be fixed before the update, because the update is what consumes it. Rows
    // without a draw leave the random source alone.
    if (c.draw != Draw::kNone) forceNextEscapeDraw(c.draw == Draw::kEscape);

    head.update();

    EXPECT_EQ(head.state, c.expectedState);
    EXPECT_EQ(head.climbing, c.expectedClimbing);
    // A move across a cell takes eight steps of one pixel, and the first has just been made.
    EXPECT_EQ(head.stepsLeft, 7);
    int dx = 0;
    int dy = 0;
    // The direction comes from the expected state, not from the head's, so a wrong choice shows up
    // in the position as well. Starting at (80, 40) with state 8 expected, the head must stand at
    // (81, 41).
    stepOf(c.expectedState, dx, dy);
    EXPECT_EQ(head.x, c.x + dx);
    EXPECT_EQ(head.y, c.y + dy);
    const std::vector<FieldChange> changes = queuedChanges();
    if (c.expectedChange) {
        // The count is asserted first, since the lines after it index the first element and would
        // read past the end of an empty vector.
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].column, c.expectedChange->column);
        EXPECT_EQ(changes[0].row, c.expectedChange->row);
        EXPECT_EQ(changes[0].kind, c.expectedChange->kind);
    } else {
        EXPECT_TRUE(changes.empty());
    }
}

// Open field at (80, 40), cell (10, 5); the player area at (80, 160), cell (10, 20).
const DecisionCase kMovingLeftCases[] = {
    {"LeftFreeGoesOn", 1, 80, 40, 0, kNone, kNone, Draw::kNone, 1, 0, {}},
    {"ClimbingInOpenFieldDrops", 1, 80, 40, 1, kLeft, kNone, Draw::kNone, 3, 0, {}},
    {"ClimbingInPlayerAreaClimbs", 1, 80, 160, 1, kLeft, kNone, Draw::kNone, 5, 1, {}},
    {"ClimbingWithUpShutDrops", 1, 80, 160, 1, kLeft | kAbove, kNone, Draw::kNone, 3, 0, {}},
    {"ClimbingWithUpAndDownShutReverses", 1, 80, 160, 1, kLeft | kAbove | kBelow, kNone, Draw::kNone, 2, 1, {}},
    {"ClimbingBoxedInPlayerAreaZigzagsUpRight", 1, 80, 160, 1, kAllSides, kNone, Draw::kNone, 10, 0, {}},
    {"ClimbingBoxedInAtRightEdgeZigzagsUpLeft", 1, 312, 160, 1, kLeft | kAbove | kBelow, kNone, Draw::kNone, 11, 0, {}},
    {"ClimbingBoxedInOpenFieldEscapesDownRight", 1, 80, 40, 1, kAllSides, kNone, Draw::kNone, 8, 1, {}},
    {"ClimbingBoxedInOpenFieldAtRightEdgeEscapesDownLeft", 1, 312, 40, 1, kLeft | kBelow, kNone, Draw::kNone, 7, 1, {}},
    {"NotClimbingDrops", 1, 80, 40, 0, kLeft, kNone, Draw::kNone, 3, 0, {}},
    {"NotClimbingInPlayerAreaWithDownShutClimbs", 1, 80, 160, 0, kLeft | kBelow, kNone, Draw::kNone, 5, 1, {}},
    {"NotClimbingWithUpAndDownShutReverses", 1, 80, 160, 0, kLeft | kAbove | kBelow, kNone, Draw::kNone, 2, 0, {}},
    {"BoxedInOnBottomRowZigzagsUpRight", 1, 80, 192, 0, kLeft | kRight | kAbove, kNone, Draw::kNone, 10, 0, {}},
    {"BoxedInOnBottomRowAtRightEdgeZigzagsUpLeft", 1, 312, 192, 0, kLeft | kAbove, kNone, Draw::kNone, 11, 0, {}},
    {"BoxedInEatsTheCellToItsLeft", 1, 80, 40, 0, kAllSides, kNone, Draw::kEat, 1, 0, FieldChange{9, 5, 0}},
    {"BoxedInAtLeftEdgeEatsTheCellToItsRight", 1, 0, 40, 0, kRight | kBelow, kNone, Draw::kEat, 2, 0,
     FieldChange{1, 5, 0}},
    {"BoxedInByAMarkEatsItAllTheSame", 1, 80, 40, 0, kRight | kBelow, kLeft, Draw::kEat, 1, 0, FieldChange{9, 5, 0}},
    {"BoxedInNowAndThenEscapesDownRight", 1, 80, 40, 0, kAllSides, kNone, Draw::kEscape, 8, 1, {}},
    {"BoxedInAtRightEdgeNowAndThenEscapesDownLeft", 1, 312, 40, 0, kLeft | kBelow, kNone, Draw::kEscape, 7, 1, {}},
    {"AtLeftEdgeTheWayLeftIsShut", 1, 0, 40, 0, kNone, kNone, Draw::kNone, 3, 0, {}},
    {"BodyBehindIsNoWayBack", 1, 80, 40, 0, kLeft | kBelow, kRight, Draw::kEat, 1, 0, FieldChange{9, 5, 0}},
};

// The mirror image of the cases for moving left: states 1 and 2, 3 and 4, 5 and 6, 7 and 8, 10 and
// 11 change places, and so do the edges x = 0 and x = 312. From cell (10, 5) the head now eats
// column 11 instead of 9. A change to one table usually calls for the same change in the other.
const DecisionCase kMovingRightCases[] = {
    {"RightFreeGoesOn", 2, 80, 40, 0, kNone, kNone, Draw::kNone, 2, 0, {}},
    {"ClimbingInOpenFieldDrops", 2, 80, 40, 1, kRight, kNone, Draw::kNone, 4, 0, {}},
    {"ClimbingInPlayerAreaClimbs", 2, 80, 160, 1, kRight, kNone, Draw::kNone, 6, 1, {}},
    {"ClimbingWithUpShutDrops", 2, 80, 160, 1, kRight | kAbove, kNone, Draw::kNone, 4, 0, {}},
    {"ClimbingWithUpAndDownShutReverses", 2, 80, 160, 1, kRight | kAbove | kBelow, kNone, Draw::kNone, 1, 1, {}},
    {"ClimbingBoxedInPlayerAreaZigzagsUpLeft", 2, 80, 160, 1, kAllSides, kNone, Draw::kNone, 11, 0, {}},
    {"ClimbingBoxedInAtLeftEdgeZigzagsUpRight", 2, 0, 160, 1, kRight | kAbove | kBelow, kNone, Draw::kNone, 10, 0, {}},
    {"ClimbingBoxedInOpenFieldEscapesDownLeft", 2, 80, 40, 1, kAllSides, kNone, Draw::kNone, 7, 1, {}},
    {"ClimbingBoxedInOpenFieldAtLeftEdgeEscapesDownRight", 2, 0, 40, 1, kRight | kBelow, kNone, Draw::kNone, 8, 1, {}},
    {"NotClimbingDrops", 2, 80, 40, 0, kRight, kNone, Draw::kNone, 4, 0, {}},
    {"NotClimbingInPlayerAreaWithDownShutClimbs", 2, 80, 160, 0, kRight | kBelow, kNone, Draw::kNone, 6, 1, {}},
    {"NotClimbingWithUpAndDownShutReverses", 2, 80, 160, 0, kRight | kAbove | kBelow, kNone, Draw::kNone, 1, 0, {}},
    {"BoxedInOnBottomRowZigzagsUpLeft", 2, 80, 192, 0, kLeft | kRight | kAbove, kNone, Draw::kNone, 11, 0, {}},
    {"BoxedInOnBottomRowAtLeftEdgeZigzagsUpRight", 2, 0, 192, 0, kRight | kAbove, kNone, Draw::kNone, 10, 0, {}},
    {"BoxedInEatsTheCellToItsRight", 2, 80, 40, 0, kAllSides, kNone, Draw::kEat, 2, 0, FieldChange{11, 5, 0}},
    {"BoxedInAtRightEdgeEatsTheCellToItsLeft", 2, 312, 40, 0, kLeft | kBelow, kNone, Draw::kEat, 1, 0,
     FieldChange{38, 5, 0}},
    {"BoxedInByAMarkEatsItAllTheSame", 2, 80, 40, 0, kLeft | kBelow, kRight, Draw::kEat, 2, 0, FieldChange{11, 5, 0}},
    {"BoxedInNowAndThenEscapesDownLeft", 2, 80, 40, 0, kAllSides, kNone, Draw::kEscape, 7, 1, {}},
    {"BoxedInAtLeftEdgeNowAndThenEscapesDownRight", 2, 0, 40, 0, kRight | kBelow, kNone, Draw::kEscape, 8, 1, {}},
    {"AtRightEdgeTheWayRightIsShut", 2, 312, 40, 0, kNone, kNone, Draw::kNone, 4, 0, {}},
};

// The other states decide by their own table, without looking around.
const DecisionCase kOtherStateCases[] = {
    {"AfterDropTurningRightMovesRight", 3, 80, 40, 1, kNone, kNone, Draw::kNone, 2, 1, {}},
    {"AfterDropTurningLeftMovesLeft", 4, 80, 40, 1, kNone, kNone, Draw::kNone, 1, 1, {}},
    {"AfterClimbTurningRightMovesRight", 5, 80, 160, 1, kNone, kNone, Draw::kNone, 2, 1, {}},
    {"AfterClimbTurningLeftMovesLeft", 6, 80, 160, 1, kNone, kNone, Draw::kNone, 1, 1, {}},
    // The second decision of the update, and the last: the drop it chooses is made at once.
    {"AfterDropBlockedOnTheRightDropsAgain", 3, 80, 40, 1, kRight, kNone, Draw::kNone, 4, 0, {}},
    {"AfterDropBoxedInEatsOn", 3, 80, 40, 0, kAllSides, kNone, Draw::kEat, 2, 0, FieldChange{11, 5, 0}},
    {"DownLeftAboveBottomRowTurnsDownRight", 7, 80, 160, 1, kAllSides, kNone, Draw::kNone, 8, 1, {}},
    {"DownLeftOnBottomRowClimbsTurningLeft", 7, 80, 192, 1, kAllSides, kNone, Draw::kNone, 6, 1, {}},
    {"DownRightAboveBottomRowTurnsDownLeft", 8, 80, 160, 0, kAllSides, kNone, Draw::kNone, 7, 0, {}},
    {"DownRightOnBottomRowClimbsTurningRight", 8, 80, 192, 0, kAllSides, kNone, Draw::kNone, 5, 0, {}},
    {"UpRightInPlayerAreaTurnsUpLeft", 10, 80, 152, 0, kAllSides, kNone, Draw::kNone, 11, 0, {}},
    {"UpRightAtTopOfPlayerAreaDropsTurningRight", 10, 80, 144, 0, kAllSides, kNone, Draw::kNone, 3, 0, {}},
    {"UpLeftInPlayerAreaTurnsUpRight", 11, 80, 152, 1, kAllSides, kNone, Draw::kNone, 10, 1, {}},
    {"UpLeftAtTopOfPlayerAreaDropsTurningLeft", 11, 80, 144, 1, kAllSides, kNone, Draw::kNone, 4, 1, {}},
};

// Names the tests after their rows, so that a failure shows the situation instead of a bare index.
std::string caseName(const ::testing::TestParamInfo<DecisionCase>& info) { return info.param.name; }

// The prefix keeps the three tables apart; without it, rows such as ClimbingInOpenFieldDrops,
// found in both of the first two tables, would clash.
INSTANTIATE_TEST_SUITE_P(MovingLeft, MillipedeHeadDecision, ::testing::ValuesIn(kMovingLeftCases), caseName);
INSTANTIATE_TEST_SUITE_P(MovingRight, MillipedeHeadDecision, ::testing::ValuesIn(kMovingRightCases), caseName);
INSTANTIATE_TEST_SUITE_P(OtherStates, MillipedeHeadDecision, ::testing::ValuesIn(kOtherStateCases), caseName);

using MillipedeHead = MillipedeFixture;

// The turn is drawn at random, so the test repeats the entry until both turns have been seen. If
// the two were equally likely, 64 trials would miss one of them with a chance of only 1 in 2 to
// the 63rd.
TEST_F(MillipedeHead, EnteringHeadDropsTurningEitherWayAndStopsClimbing)
{
    bool seen[2] = {false, false};
    for (int trial = 0; trial < 64 && !(seen[0] && seen[1]); ++trial) {
        clearScene();
        MillipedeSegment& head = placeHead(80, 0, kEntering, 1);
        head.update();
        // This must stop the test on failure: the state is used below as an index into the two
        // flags, and another state would write outside the array.
        ASSERT_TRUE(head.state == kDropTurningRight || head.state == kDropTurningLeft);
        EXPECT_EQ(head.climbing, 0);
        EXPECT_EQ(head.y, 1);
        EXPECT_EQ(head.x, 80);
        // The two drop states are consecutive, so the difference is 0 for turning right and 1 for
        // turning left.
        seen[head.state - kDropTurningRight] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

// Follows a lone head cell by cell and records where each move ends.
struct Boundary {
    int16_t x;
    int16_t y;
    uint8_t state;  // the move that ended here
};

class MillipedeZigzag : public MillipedeFixture {
protected:
    // The head is taken by reference because its live record is read again after each cell. It
    // must start on a cell boundary, or the samples would fall in the middle of moves.
    std::vector<Boundary> follow(const MillipedeSegment& head, int cells)
    {
        std::vector<Boundary> result;
        for (int i = 0; i < cells; ++i) {
            // Eight frames carry the head exactly one cell on. The next decision waits for the
            // following frame, so the state read here is still that of the move just completed.
            millipedeFrames(8);
            result.push_back({head.x, head.y, head.state});
        }
        return result;
    }
};

void expectPath(const std::vector<Boundary>& actual, const std::vector<Boundary>& expected)
{
    // Unequal lengths end this helper before the loop can index past the shorter list. Only the
    // helper returns; the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("cell " + std::to_string(i + 1));
        EXPECT_EQ(actual[i].x, expected[i].x);
        EXPECT_EQ(actual[i].y, expected[i].y);
        EXPECT_EQ(actual[i].state, expected[i].state);
    }
}

// The head starts in cell (12, 24). Each diagonal move rises 8 pixels, so six of them lead from
// 192 to 144, the top row of the player area. There the zigzag ends with a drop to 152, and the
// sweep to the left follows because the last diagonal was up left.
TEST_F(MillipedeZigzag, UpwardZigzagClimbsToTopOfPlayerAreaThenDropsAndSweeps)
{
    // Boxed in on the bottom row: left, right and above.
    MillipedeSegment& head = placeHead(96, 192, kMoveLeft, 0);
    putMushroom(11, 24);
    putMushroom(13, 24);
    putMushroom(12, 23);
    // A mushroom on the zigzag's own path does not stop it.
    putMushroom(13, 21);

    expectPath(follow(head, 9), {
                                    {104, 184, kUpRight},
                                    {96, 176, kUpLeft},
                                    {104, 168, kUpRight},
                                    {96, 160, kUpLeft},
                                    {104, 152, kUpRight},
                                    {96, 144, kUpLeft},
                                    {96, 152, kDropTurningLeft},
                                    {88, 152, kMoveLeft},
                                    {80, 152, kMoveLeft},
                                });
}

// The head starts in cell (12, 17), the last row above the player area. Climbing in the open
// field, it escapes without a draw, so the path is the same on each run. Seven diagonal moves of 8
// pixels lead from 136 to the bottom row at 192; the last one goes down right, so the climb after
// it turns right.
TEST_F(MillipedeZigzag, DownwardZigzagFallsToBottomRowThenClimbsAndSweeps)
{
    // Climbing in the open field with left, right and below shut.
    MillipedeSegment& head = placeHead(96, 136, kMoveLeft, 1);
    putMushroom(11, 17);
    putMushroom(13, 17);
    putMushroom(12, 18);
    // This one lies on the path itself, at (96, 168) where the fourth move ends, and must not turn
    // the head aside.
    putMushroom(12, 21);

    expectPath(follow(head, 10), {
                                     {104, 144, kDownRight},
                                     {96, 152, kDownLeft},
                                     {104, 160, kDownRight},
                                     {96, 168, kDownLeft},
                                     {104, 176, kDownRight},
                                     {96, 184, kDownLeft},
                                     {104, 192, kDownRight},
                                     {104, 184, kClimbTurningRight},
                                     {112, 184, kMoveRight},
                                     {120, 184, kMoveRight},
                                 });
}

// Every blocked configuration at the two edges, in the open field and the player area,
// either way the draw falls: the head never leaves the screen, the field changes it makes
// stay inside the grid, and once in the player area it stays there.
TEST_F(MillipedeHead, NeverLeavesTheScreenFromEitherEdge)
{
    // The leftmost and rightmost positions of a head 8 pixels wide on a screen of 320: columns 0
    // and 39.
    const int16_t edges[] = {0, 312};
    // Chosen around the limits: 8 is the top row of the field, 136 the last row above the player
    // area, 144 its first and 192 the bottom row.
    const int16_t rows[] = {8, 40, 136, 144, 152, 184, 192};
    for (const int16_t x : edges) {
        for (const int16_t y : rows) {
            for (const uint8_t state : {kMoveLeft, kMoveRight}) {
                for (const uint8_t climbing : {uint8_t{0}, uint8_t{1}}) {
                    // With the other loops this makes 2 * 7 * 2 * 2 * 16 * 2 = 1792 scenes. The
                    // counter ends at 16, well within its byte.
                    for (uint8_t blocked = 0; blocked <= kAllSides; ++blocked) {
                        for (const bool escape : {false, true}) {
                            // Names the combination in the failure message; the assertions alone
                            // would not tell which of the nested loops' values led to it.
                            SCOPED_TRACE(::testing::Message()
                                         << "x " << x << " y " << y << " state " << int(state) << " climbing "
                                         << int(climbing) << " blocked " << int(blocked) << " escape " << escape);
                            clearScene();
                            MillipedeSegment& head = placeHead(x, y, state, climbing);
                            const int column = x >> 3;
                            const int row = y >> 3;
                            // Sides beyond the grid are skipped, as there is no cell to fill. At x
                            // = 0 the sets with and without kLeft therefore build the same scene,
                            // and the edge itself shuts that way.
                            if ((blocked & kLeft) && column > 0) putMushroom(column - 1, row);
                            if ((blocked & kRight) && column < 39) putMushroom(column + 1, row);
                            if ((blocked & kAbove) && row > 1) putMushroom(column, row - 1);
                            if ((blocked & kBelow) && row < 24) putMushroom(column, row + 1);
                            forceNextEscapeDraw(escape);
                            // Long enough for eight cells of movement, so the moves that follow
                            // the first escape are checked too, not just the escape.
                            for (int frame = 0; frame < 64; ++frame) {
                                millipedeFrame();
                                for (const FieldChange& change : queuedChanges()) {
                                    ASSERT_GE(change.column, 0);
                                    ASSERT_LE(change.column, 39);
                                    ASSERT_GE(change.row, 1);
                                    ASSERT_LE(change.row, 24);
                                }
                                ASSERT_GE(head.x, 0);
                                ASSERT_LE(head.x, 312);
                                ASSERT_GE(head.y, 8);
                                ASSERT_LE(head.y, 192);
                                // This goes by the row the head started on. A head that starts
                                // higher, at 136 for instance, may still be above 144 for a while
                                // and is held only to the limits of the screen.
                                if (y >= 144) {
                                    ASSERT_GE(head.y, 144);
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}

// From column 39 the usual zigzag up right would take x to 313, beyond the last position of 312,
// so the head has to choose up left instead. Left, above and below are shut by mushrooms and the
// right by the edge.
TEST_F(MillipedeHead, BoxedInAtRightEdgeOfPlayerAreaGoesUpLeft)
{
    MillipedeSegment& head = placeHead(312, 160, kMoveLeft, 1);
    putMushroom(38, 20);
    putMushroom(39, 19);
    putMushroom(39, 21);

    head.update();

    EXPECT_EQ(head.state, kUpLeft);
    EXPECT_EQ(head.x, 311);
    EXPECT_EQ(head.y, 159);
}

TEST_F(MillipedeHead, EatsThroughBoxedInCellNineHundredAndEightyNineTimesInAThousand)
{
    // Lone head at x = 0 on row 5, mushrooms below and to the right.
    int eaten = 0;
    // The expected count is 2000 * 0.989 = 1978, with a standard deviation of about 4.7. The lower
    // bound of 1955 lies nearly five deviations below it, so chance alone should hardly ever fail
    // the test.
    constexpr int kTrials = 2000;
    for (int trial = 0; trial < kTrials; ++trial) {
        clearScene();
        MillipedeSegment& head = placeHead(0, 40, kMoveLeft, 0);
        putMushroom(0, 6);
        putMushroom(1, 5);
        head.update();
        const std::vector<FieldChange> changes = queuedChanges();
        // The left edge leaves no cell to eat on that side, so a head that eats turns round and
        // takes column 1. Otherwise it must have escaped down right, which queues no change and
        // sets climbing. The cell above is free but does not count as a way out for a head that is
        // not climbing in the open field.
        if (head.state == kMoveRight) {
            ASSERT_EQ(changes.size(), 1u);
            EXPECT_EQ(changes[0].column, 1);
            EXPECT_EQ(changes[0].row, 5);
            EXPECT_EQ(changes[0].kind, 0);
            EXPECT_EQ(head.climbing, 0);
            ++eaten;
        } else {
            ASSERT_EQ(head.state, kDownRight);
            EXPECT_TRUE(changes.empty());
            EXPECT_EQ(head.climbing, 1);
        }
    }
    // 989 in 1000; 2000 trials put the count within a few standard deviations of 1978.
    EXPECT_GE(eaten, 1955);
    // At least one escape must occur, or the head would simply be eating each time. At 11 in 1000,
    // the chance of none in 2000 trials is about 1 in 4 billion.
    EXPECT_LT(eaten, kTrials);
}

}  // namespace
}  // namespace tangleroo::testing
