#include "options/options_screen.h"

#include <cstring>

#include "display/screen.h"
#include "input/mouse.h"
#include "pc/dos.h"
#include "world/levels.h"
#include "world/world_state.h"

namespace tangleroo {

namespace {

constexpr uint8_t kLeftButton = 0;
constexpr uint8_t kFillIndex = 101;  // a pale sky blue under the BIOS colours
constexpr int kLabelColumn = 4;
constexpr int kValueColumn = 34;
constexpr int kCellSize = 8;

// The click regions' ids; waitForClick's 0 is Escape.
enum OptionId : int16_t {
    kDifficulty = 1,
    kInvincible,
    kSoundEffects,
    kPlayers,
    kMushrooms,
    kSegments,
    kSpiders,
    kDragonflies,
    kMosquitoes,
    kBees,
    kBeetles,
    kWorms,
    kEarwigs,
    kExit,
};

struct OptionItem {
    OptionId id;
    int16_t row;
    const char* label;
};

constexpr OptionItem kItems[] = {
    {kDifficulty, 6, "Difficulty Level:"},
    {kInvincible, 7, "Invincible:"},
    {kSoundEffects, 8, "Sound Effects:"},
    {kPlayers, 9, "Number of Players (1-8):"},
    {kMushrooms, 10, "Number of Mushrooms (0-720):"},
    {kSegments, 11, "Millipede Segments (0-200):"},
    {kSpiders, 12, "Spiders (0-20):"},
    {kDragonflies, 13, "Dragonflies (0-20):"},
    {kMosquitoes, 14, "Mosquitoes (0-20):"},
    {kBees, 15, "Bees (0-20):"},
    {kBeetles, 16, "Beetles (0-10):"},
    {kWorms, 17, "Worms (0-10):"},
    {kEarwigs, 18, "Earwigs (0-10):"},
    {kExit, 24, "EXIT"},
};

constexpr int16_t rowOf(OptionId id) { return kItems[id - 1].row; }

// Every item but the two toggles and EXIT is a number typed at its value.
constexpr bool asksNumber(int16_t id) { return id == kDifficulty || (id >= kPlayers && id <= kEarwigs); }

// A toggle's 0 becomes 1 and anything else 0.
constexpr uint16_t toggled(uint16_t value) { return value != 0 ? 0 : 1; }

void printFixedTexts()
{
    pc::gotoxy(6, 1);
    pc::printf("O P T I O N S   S C R E E N");
    pc::gotoxy(12, 4);
    pc::printf("Current settings");
    for (const OptionItem& item : kItems) {
        pc::gotoxy(kLabelColumn, item.row);
        pc::printf("%s", item.label);
    }
}

void printNumber(OptionId id, const char* format, int value)
{
    pc::gotoxy(kValueColumn, rowOf(id));
    pc::printf(format, value);
}

void printWord(OptionId id, const char* word)
{
    pc::gotoxy(kValueColumn, rowOf(id));
    pc::printf("%s", word);
}

// Moves the text cursor to the item's value and reads its new value there.
int16_t askNumber(OptionId id, int16_t low, int16_t high)
{
    pc::gotoxy(kValueColumn, rowOf(id));
    return readNumberInRange(low, high);
}

void actOn(int16_t id)
{
    switch (id) {
    case kDifficulty:
        settings.difficultyLevel = askNumber(kDifficulty, 1, kLastLevel);
        world.level = settings.difficultyLevel;
        break;
    case kInvincible: settings.invincible = toggled(settings.invincible); break;
    case kSoundEffects: settings.soundEffects = toggled(settings.soundEffects); break;
    case kPlayers: settings.numPlayers = askNumber(kPlayers, 1, 8); break;
    case kMushrooms: settings.numMushrooms = static_cast<uint16_t>(askNumber(kMushrooms, 0, 720)); break;
    case kSegments: settings.numSegments = static_cast<int16_t>(askNumber(kSegments, 0, 200) + 1); break;
    case kSpiders: settings.numSpiders = askNumber(kSpiders, 0, 20); break;
    case kDragonflies: settings.numDragonflies = askNumber(kDragonflies, 0, 20); break;
    case kMosquitoes: settings.numMosquitoes = askNumber(kMosquitoes, 0, 20); break;
    case kBees: settings.numBees = askNumber(kBees, 0, 20); break;
    case kBeetles: settings.numBeetles = askNumber(kBeetles, 0, 10); break;
    case kWorms: settings.numWorms = askNumber(kWorms, 0, 10); break;
    case kEarwigs: settings.numEarwigs = askNumber(kEarwigs, 0, 10); break;
    default: break;  // EXIT and Escape change nothing
    }
}

}  // namespace

void defineOptionRegions()
{
    clearClickRegions();
    for (const OptionItem& item : kItems) {
        const auto left = static_cast<int16_t>(kCellSize * (kLabelColumn - 1));
        const auto top = static_cast<int16_t>(kCellSize * (item.row - 1));
        const auto right = static_cast<int16_t>(left + kCellSize * std::strlen(item.label));
        addClickRegion(item.id, left, top, right, static_cast<int16_t>(top + kCellSize - 1), kLeftButton);
    }
}

void showCurrentSettings()
{
    setCountsForLevel();
    printNumber(kDifficulty, "%3i", settings.difficultyLevel);
    printWord(kInvincible, settings.invincible == 0 ? "Yes" : "No ");
    printWord(kSoundEffects, settings.soundEffects != 0 ? "On " : "Off");
    printNumber(kPlayers, "%2i", settings.numPlayers);
    printNumber(kMushrooms, "%3i", settings.numMushrooms);
    printNumber(kSegments, "%3i", settings.numSegments - 1);
    printNumber(kSpiders, "%3i", settings.numSpiders);
    printNumber(kDragonflies, "%3i", settings.numDragonflies);
    printNumber(kMosquitoes, "%3i", settings.numMosquitoes);
    printNumber(kBees, "%3i", settings.numBees);
    printNumber(kBeetles, "%3i", settings.numBeetles);
    printNumber(kWorms, "%3i", settings.numWorms);
    printNumber(kEarwigs, "%3i", settings.numEarwigs);
}

// As the original did, the screen waits at the field's place for digits and Enter with no
// prompt of its own; the labels beside the fields say what each is, and a number out of its
// range is asked for again.
int16_t readNumberInRange(int16_t low, int16_t high)
{
    const int column = pc::wherex();
    const int row = pc::wherey();
    hideMouseCursor();
    int value = 0;
    for (;;) {
        pc::gotoxy(column, row);
        const bool converted = pc::scanfInt(&value) == 1;
        // Whatever follows on the line goes too, so that nothing typed for this entry is
        // taken as the answer to the next one.
        pc::flushStdin();
        if (converted && value >= low && value <= high) break;
    }
    showMouseCursor();
    return static_cast<int16_t>(value);
}

void runOptionsScreen()
{
    setVideoMode(pc::kModeGraphics);
    pc::textbackground(pc::kBlue);
    pc::textcolor(pc::kYellow);
    pc::clrscr();
    fillScreen(kFillIndex);
    defineOptionRegions();
    printFixedTexts();
    showCurrentSettings();
    showMouseCursor();
    for (;;) {
        int16_t x = 0;
        int16_t y = 0;
        const int16_t id = waitForClick(x, y);
        actOn(id);
        setCountsForLevel();
        hideMouseCursor();
        // The echo of the typed lines can reach past the value's few cells, down to the
        // start of the next rows and over their labels: a leftover digit would read as part
        // of a value ("3 5" left " 35" for three shooters). The screen is painted afresh.
        if (asksNumber(id)) {
            fillScreen(kFillIndex);
            printFixedTexts();
        }
        showCurrentSettings();
        showMouseCursor();
        if (id == kExit) {
            hideMouseCursor();
            return;
        }
    }
}

}  // namespace tangleroo
