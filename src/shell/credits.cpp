// The credits screen left on the text screen when the program ends.
#include <array>
#include <cstddef>

#include "pc/dos.h"
#include "shell/program.h"

namespace tangleroo {

namespace {

constexpr int kFirstBannerRow = 1;
constexpr int kLastBannerRow = 10;
constexpr int kPromptRow = 12;

// The name line is kept scrambled, so that it cannot be found or changed in the program
// file: each byte is XORed with a key that moves on with its position.
constexpr uint8_t scrambleKey(std::size_t position) { return static_cast<uint8_t>(0xA5 + 37 * position); }

template <std::size_t N>
struct ScrambledText {
    std::array<uint8_t, N - 1> bytes{};
};

template <std::size_t N>
constexpr ScrambledText<N> scramble(const char (&text)[N])
{
    ScrambledText<N> result;
    for (std::size_t i = 0; i + 1 < N; ++i) {
        result.bytes[i] = static_cast<uint8_t>(static_cast<uint8_t>(text[i]) ^ scrambleKey(i));
    }
    return result;
}

constexpr auto kScrambledName = scramble("The Tangleroo developers");

template <std::size_t N>
void printUnscrambled(const ScrambledText<N>& text)
{
    std::array<char, N> plain{};
    for (std::size_t i = 0; i + 1 < N; ++i) {
        plain[i] = static_cast<char>(text.bytes[i] ^ scrambleKey(i));
    }
    pc::cprintf("%s", plain.data());
}

void printAt(int column, int row, const char* text)
{
    pc::gotoxy(column, row);
    pc::cprintf("%s", text);
}

}  // namespace

void showCredits()
{
    pc::textbackground(pc::kLightGrey);
    for (int row = kFirstBannerRow; row <= kLastBannerRow; ++row) {
        pc::gotoxy(1, row);
        pc::clreol();
    }

    pc::textcolor(pc::kWhite);
    pc::textbackground(pc::kBlue);
    printAt(31, 2, "T a n g l e r o o");

    pc::textbackground(pc::kLightGrey);
    pc::textcolor(pc::kMagenta);
    printAt(5, 5, "Comments, ideas and bug reports are welcome. Please write to:");

    pc::textcolor(pc::kBlue);
    pc::gotoxy(10, 7);
    printUnscrambled(kScrambledName);
    printAt(10, 8, "The README file of the Tangleroo project");
    printAt(10, 9, "says where to send your comments.");

    pc::gotoxy(1, kPromptRow);
}

}  // namespace tangleroo
