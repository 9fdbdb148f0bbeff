/*
 * Keeps a text cursor and writes characters at it, as text cells in text mode and as glyphs in VGA
 * memory otherwise. The teletype and conio outputs share the cursor, wrapping and scrolling but
 * differ in where colours come from. Input is by line: scanfInt takes characters from a buffer,
 * which readLine refills from the keyboard when it runs out, echoing through teletype.
 */
#include "pc/console.h"

#include <climits>
#include <cstring>

#include "pc/font.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/video.h"

namespace pc {

namespace {

// The teletype's control characters; the Backspace and Enter keys are read as BS and CR.
constexpr uint8_t kBell = 7;
constexpr uint8_t kBackspace = key::kBackspace;
constexpr uint8_t kLineFeed = 10;
constexpr uint8_t kCarriageReturn = key::kEnter;
constexpr uint8_t kTeletypeColor = 7;
constexpr int kCellPixels = 8;

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The 99 for a non-digit is above any base, so a single comparison with the base ends a number.
int digitValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

}  // namespace

void Console::home()
{
    column_ = 0;
    row_ = 0;
}

void Console::teletype(uint8_t code)
{
    switch (code) {
    case kBell: machine_.speaker().bell(); return;
    case kBackspace:
        if (column_ > 0) --column_;
        return;
    case kLineFeed: lineFeed(video_.cell(column_, row_).attribute); return;
    case kCarriageReturn: column_ = 0; return;
    default: break;
    }
    if (video_.isTextMode()) {
        // Only the character changes; the cell keeps its colours, unlike in conioPut, which writes
        // attribute_ too.
        video_.cell(column_, row_).character = code;
    } else {
        drawGlyph(column_, row_, code, kTeletypeColor, 0);
    }
    advance(video_.cell(column_, row_).attribute);
}

void Console::conioPut(uint8_t code)
{
    switch (code) {
    case kBell: machine_.speaker().bell(); return;
    case kBackspace:
        if (column_ > 0) --column_;
        return;
    case kLineFeed: lineFeed(attribute_); return;
    case kCarriageReturn: column_ = 0; return;
    default: break;
    }
    if (video_.isTextMode()) {
        video_.cell(column_, row_) = TextCell{code, attribute_};
    } else {
        // Bit 7 of the attribute, the blink bit, is dropped here, leaving background colours 0 to
        // 7.
        drawGlyph(column_, row_, code, attribute_ & 0x0F, (attribute_ >> 4) & 0x07);
    }
    advance(attribute_);
}

void Console::advance(uint8_t scrollAttribute)
{
    // Wraps as soon as the last column is filled, so writing the bottom right cell scrolls the
    // screen at once.
    if (++column_ < video_.textGeometry().columns) return;
    column_ = 0;
    lineFeed(scrollAttribute);
}

void Console::lineFeed(uint8_t scrollAttribute)
{
    if (++row_ < video_.textGeometry().rows) return;
    row_ = video_.textGeometry().rows - 1;
    // In graphics mode the new row is filled with colour 0, whatever attribute was passed.
    scrollUp(video_.isTextMode() ? scrollAttribute : 0);
}

void Console::scrollUp(uint8_t attribute)
{
    const TextGeometry grid = video_.textGeometry();
    if (video_.isTextMode()) {
        // Goes from the top down so that each row is copied before it is overwritten.
        for (int row = 1; row < grid.rows; ++row) {
            for (int column = 0; column < grid.columns; ++column) {
                video_.cell(column, row - 1) = video_.cell(column, row);
            }
        }
        fillCells(0, grid.columns, grid.rows - 1, attribute);
        return;
    }
    constexpr int kRowBytes = kScreenWidth * kCellPixels;
    // Source and destination overlap, so this must be memmove and not memcpy.
    std::memmove(video_.vga(), video_.vga() + kRowBytes, kVgaBytes - kRowBytes);
    std::memset(video_.vga() + kVgaBytes - kRowBytes, attribute, kRowBytes);
}

void Console::drawGlyph(int column, int row, uint8_t code, uint8_t foreground, uint8_t background)
{
    const Glyph& glyph = fontGlyph(code);
    uint8_t* cell = video_.vga() + row * kCellPixels * kScreenWidth + column * kCellPixels;
    for (int y = 0; y < kCellPixels; ++y, cell += kScreenWidth) {
        for (int x = 0; x < kCellPixels; ++x) {
            // Bit 7 is the leftmost pixel: a glyph row of 0x81 lights pixels 0 and 7.
            cell[x] = (glyph[y] & (0x80 >> x)) != 0 ? foreground : background;
        }
    }
}

void Console::fillCells(int fromColumn, int toColumn, int row, uint8_t attribute)
{
    if (video_.isTextMode()) {
        for (int column = fromColumn; column < toColumn; ++column) {
            video_.cell(column, row) = TextCell{' ', attribute};
        }
        return;
    }
    uint8_t* line = video_.vga() + row * kCellPixels * kScreenWidth;
    for (int y = 0; y < kCellPixels; ++y, line += kScreenWidth) {
        // In graphics mode the whole attribute byte serves as the colour index, so 0x1E fills with
        // colour 30.
        std::memset(line + fromColumn * kCellPixels, attribute,
                    static_cast<size_t>(toColumn - fromColumn) * kCellPixels);
    }
}

void Console::gotoxy(int column, int row)
{
    const TextGeometry grid = video_.textGeometry();
    // Positions count from 1 here and from 0 in the fields. One outside the grid is ignored,
    // leaving the cursor where it was.
    if (column < 1 || row < 1 || column > grid.columns || row > grid.rows) return;
    column_ = column - 1;
    row_ = row - 1;
}

// Replaces the foreground and blink bits and keeps the background: colour 14 over attribute 0x10
// gives 0x1E.
void Console::textcolor(int color) { attribute_ = static_cast<uint8_t>((attribute_ & 0x70) | (color & 0x8F)); }

void Console::textbackground(int color)
{
    attribute_ = static_cast<uint8_t>((attribute_ & 0x8F) | ((color << 4) & 0x70));
}

void Console::clrscr()
{
    const TextGeometry grid = video_.textGeometry();
    for (int row = 0; row < grid.rows; ++row) fillCells(0, grid.columns, row, attribute_);
    home();
}

void Console::clreol() { fillCells(column_, video_.textGeometry().columns, row_, attribute_); }

void Console::flushStdin()
{
    stdin_.clear();
    stdinPosition_ = 0;
}

void Console::readLine()
{
    // The line is edited here and joins stdin_ only on Enter, so unfinished text is never seen by
    // a reader.
    std::string line;
    for (;;) {
        uint8_t code = machine_.readKeyCode();
        if (code == key::kExtended) {
            // An extended key sends a second code, which must be consumed even when the key is
            // ignored, or it would be read as typed text. The left arrow acts as Backspace.
            if (machine_.readKeyCode() != scan::kLeft) continue;
            code = key::kBackspace;
        }
        if (code == key::kEnter) {
            teletype(kCarriageReturn);
            teletype(kLineFeed);
            break;
        }
        if (code == key::kBackspace) {
            if (line.empty()) continue;
            line.pop_back();
            teletype(kBackspace);
            // The space blanks the character, and the second backspace returns the cursor to its
            // place.
            teletype(' ');
            teletype(kBackspace);
        } else if (code == key::kEscape) {
            // Escape abandons the line: a backslash marks it, and entry starts again on the next
            // row.
            teletype('\\');
            teletype(kCarriageReturn);
            teletype(kLineFeed);
            line.clear();
        } else if (code < ' ') {
            // Other control codes are dropped; Enter, Backspace and Escape also lie below the
            // space, so they must be tested earlier.
            continue;
        } else if (line.size() == kLineCapacity) {
            teletype(kBell);
        } else {
            line += static_cast<char>(code);
            teletype(code);
        }
    }
    stdin_ += line;
    stdin_ += '\n';
}

char Console::nextInputCharacter()
{
    if (stdinPosition_ == stdin_.size()) {
        flushStdin();
        readLine();
    }
    // Returns the character without consuming it; the caller moves stdinPosition_.
    return stdin_[stdinPosition_];
}

int Console::scanfInt(int* value)
{
    while (isSpace(nextInputCharacter())) ++stdinPosition_;
    // The buffer always ends with the line's newline, so a number never runs past it.
    size_t p = stdinPosition_;
    const bool negative = stdin_[p] == '-';
    if (stdin_[p] == '-' || stdin_[p] == '+') ++p;
    int base = 10;
    // A leading 0 selects octal and 0x hexadecimal: "010" gives 8 and "0x1F" gives 31. The 0 of an
    // octal number stays in place as a digit, so a plain "0" still converts.
    if (stdin_[p] == '0') {
        base = 8;
        if ((stdin_[p + 1] == 'x' || stdin_[p + 1] == 'X') && digitValue(stdin_[p + 2]) < 16) {
            base = 16;
            p += 2;
        }
    }
    const size_t digits = p;
    // Saturates instead of overflowing, as strtol does.
    long long magnitude = 0;
    for (; digitValue(stdin_[p]) < base; ++p) {
        magnitude = magnitude * base + digitValue(stdin_[p]);
        // The cap is one above INT_MAX so that -2147483648 can be reached; a positive result is
        // cut to 2147483647 below.
        if (magnitude > static_cast<long long>(INT_MAX) + 1) magnitude = static_cast<long long>(INT_MAX) + 1;
    }
    // With no digits, value and stdinPosition_ stay as they are, so "abc" fails again on the next
    // call until flushStdin discards it.
    if (p == digits) return 0;
    stdinPosition_ = p;
    long long result = negative ? -magnitude : magnitude;
    if (result > INT_MAX) result = INT_MAX;
    *value = static_cast<int>(result);
    return 1;
}

}  // namespace pc
