/*
 * Checks the text that pc::formatPrint produces, conversion by conversion. Most cases go through
 * the variadic helper format(), which collects the characters in a StringSink, confirms that the
 * returned count matches what reached the sink, and returns the text for comparison. The case for
 * unknown conversions calls formatPrint directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "pc/print_format.h"

namespace {

class StringSink final : public pc::CharacterSink {
public:
    void put(char character) override { text += character; }
    std::string text;
};

// Declared apart from its definition because GCC takes no attribute after the parameter list of a
// definition. With it the compiler checks each call's arguments against its format, as it does for
// printf.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

std::string format(const char* fmt, ...)
{
    StringSink sink;
    va_list args;
    va_start(args, fmt);
    const int count = pc::formatPrint(sink, fmt, args);
    va_end(args);
    EXPECT_EQ(count, static_cast<int>(sink.text.size()));
    return sink.text;
}

TEST(PrintFormat, WhatTheGamePrints)
{
    EXPECT_EQ(format("Lvl:%i", 7), "Lvl:7");
    EXPECT_EQ(format("HI:%lu", 4294967295ul), "HI:4294967295");
    EXPECT_EQ(format("%-2i|", 9), "9 |");
    EXPECT_EQ(format("%-2i|", 12), "12|");
    EXPECT_EQ(format("%2i.", 3), " 3.");
    EXPECT_EQ(format("%3s|", "AB"), " AB|");
    EXPECT_EQ(format("%8s|", " 1/ 2/00"), " 1/ 2/00|");
    EXPECT_EQ(format("%10lu", 123456ul), "    123456");
    EXPECT_EQ(format("%3i", 500), "500");
    EXPECT_EQ(format("%3i", 5000), "5000");  // a width never cuts
    EXPECT_EQ(format("%2i/%2i/%2i", 1, 2, 0), " 1/ 2/ 0");
    // 249 is F9h, above the ASCII range: it must come out as that single byte.
    EXPECT_EQ(format("%c", 249), "\xf9");
    EXPECT_EQ(format("100%%"), "100%");
}

TEST(PrintFormat, TheRestOfTheRuntimesConversions)
{
    EXPECT_EQ(format("%d %i", -2147483647 - 1, -5), "-2147483648 -5");
    EXPECT_EQ(format("%u", 3000000000u), "3000000000");
    EXPECT_EQ(format("%ld", -123456789012l), "-123456789012");
    EXPECT_EQ(format("%x %X %o", 255u, 255u, 8u), "ff FF 10");
    EXPECT_EQ(format("%#x %#o", 255u, 8u), "0xff 010");
    EXPECT_EQ(format("%05d|%-5d|%+d|% d", -42, 42, 42, 42), "-0042|42   |+42| 42");
    // A precision is a least number of digits, filled with zeros inside the width: 7 by %5.3d is
    // two spaces and 007. A zero with precision 0 has no digits at all.
    EXPECT_EQ(format("%.3d|%5.3d|%.0d|", 7, 7, 0), "007|  007||");
    EXPECT_EQ(format("%*d|%-*d|", 4, 1, 3, 2), "   1|2  |");
    const char* volatile nothing = nullptr;  // volatile: a null the compiler cannot see
    EXPECT_EQ(format("%.2s|%-4s|%s", "abcdef", "x", nothing), "ab|x   |(null)");
    // The length modifiers narrow the value first: 70000 - 65536 = 4464 as a short, 300 - 256 = 44
    // as an unsigned char.
    EXPECT_EQ(format("%hd %hhu", 70000, 300), "4464 44");
    EXPECT_EQ(format("%lld %llu", -9000000000ll, 18000000000000000000ull), "-9000000000 18000000000000000000");
    EXPECT_EQ(format("%3c|%-3c|", 'a', 'b'), "  a|b  |");
}

TEST(PrintFormat, UnknownConversionsAreWrittenAsTheyStand)
{
    StringSink sink;
    const char* fmt = "a%qb%";  // built at run time: the compiler would refuse it
    // The list holds no arguments, so an unknown conversion has to be copied without fetching one.
    va_list none{};
    EXPECT_EQ(pc::formatPrint(sink, fmt, none), 5);
    EXPECT_EQ(sink.text, "a%qb%");
}

}  // namespace
