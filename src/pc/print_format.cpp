/*
 * Formats printf-style text one character at a time into a CharacterSink. formatPrint() copies
 * plain characters and, at each '%', has parseConversion() fill a Conversion and stop on the
 * conversion character. It then fetches the argument in the width the length modifier asks for and
 * passes it to writeNumber() or writeString(). All of them draw on the same va_list by reference,
 * so arguments must be taken strictly in format order: a '*' width, a '*' precision, then the
 * value.
 */
#include "pc/print_format.h"

#include <cstdint>
#include <cstring>

namespace pc {

namespace {

// A precision of -1 means none was given, which differs from 0: it lets the zero flag work, prints
// a zero value as one digit and leaves strings uncut.
struct Conversion {
    bool left = false;
    bool zero = false;
    bool plus = false;
    bool space = false;
    bool alternate = false;
    int width = 0;
    int precision = -1;
    int length = 0;  // -2 hh, -1 h, 0 int, 1 l, 2 ll
};

// The sink's put returns nothing, so the total that formatPrint() returns is counted here. Every
// character has to go through put().
class Writer {
public:
    explicit Writer(CharacterSink& sink) : sink_(sink) {}

    void put(char c)
    {
        sink_.put(c);
        ++count_;
    }
    void repeat(char c, int n)
    {
        // A count of zero or below writes nothing, so callers may pass a width minus one without
        // checking it.
        for (int i = 0; i < n; ++i) put(c);
    }
    int count() const { return count_; }

private:
    CharacterSink& sink_;
    int count_ = 0;
};

void writeString(Writer& out, const Conversion& conversion, const char* text)
{
    if (text == nullptr) text = "(null)";
    // With a precision, strnlen looks at no more than that many bytes, so the text needs no
    // terminator within them: "%.3s" reads three at most.
    const size_t limit = conversion.precision >= 0 ? static_cast<size_t>(conversion.precision) : SIZE_MAX;
    const int length = static_cast<int>(strnlen(text, limit));
    const int pad = conversion.width > length ? conversion.width - length : 0;
    if (!conversion.left) out.repeat(' ', pad);
    for (int i = 0; i < length; ++i) out.put(text[i]);
    if (conversion.left) out.repeat(' ', pad);
}

// Builds the digits backwards, then writes padding, sign, prefix, zeros and digits in that order.
// For "%05d" and -42 the body is 3 wide, so two zeros go between sign and digits: "-0042".
void writeNumber(Writer& out, const Conversion& conversion, uint64_t magnitude, bool negative, int base, bool upper)
{
    // Base 8 needs the most room, 22 digits for a 64-bit value.
    char digits[32];
    int count = 0;
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    // Zero yields no digits here. The default precision of 1 then supplies a single '0', while
    // "%.0d" prints nothing for it.
    while (magnitude != 0) {
        digits[count++] = set[magnitude % base];
        magnitude /= base;
    }
    const int precision = conversion.precision >= 0 ? conversion.precision : 1;
    int zeros = precision > count ? precision - count : 0;
    char sign = 0;
    if (negative) {
        sign = '-';
    } else if (base == 10 && conversion.plus) {
        sign = '+';
    } else if (base == 10 && conversion.space) {
        sign = ' ';
    }
    const char* prefix = "";
    if (conversion.alternate && base == 16 && count > 0) prefix = upper ? "0X" : "0x";
    // The octal prefix is itself a leading zero, so it is added only when the precision has not
    // brought one: "%#o" turns 8 into "010".
    if (conversion.alternate && base == 8 && zeros == 0 && count > 0) zeros = 1;
    const int prefixLength = static_cast<int>(std::strlen(prefix));
    int body = (sign != 0 ? 1 : 0) + prefixLength + zeros + count;
    // A left flag or an explicit precision cancels zero padding, and the width is then filled with
    // spaces.
    if (conversion.zero && !conversion.left && conversion.precision < 0 && conversion.width > body) {
        zeros += conversion.width - body;
        body = conversion.width;
    }
    const int pad = conversion.width > body ? conversion.width - body : 0;
    if (!conversion.left) out.repeat(' ', pad);
    if (sign != 0) out.put(sign);
    for (int i = 0; i < prefixLength; ++i) out.put(prefix[i]);
    out.repeat('0', zeros);
    while (count > 0) out.put(digits[--count]);
    if (conversion.left) out.repeat(' ', pad);
}

// char and short reach a variadic function as int, so they are fetched as int and narrowed
// afterwards: "%hhd" of 300 prints 44.
int64_t signedArgument(const Conversion& conversion, va_list& args)
{
    switch (conversion.length) {
    case -2: return static_cast<signed char>(va_arg(args, int));
    case -1: return static_cast<short>(va_arg(args, int));
    case 1: return va_arg(args, long);
    case 2: return va_arg(args, long long);
    default: return va_arg(args, int);
    }
}

// Fetching as unsigned keeps the sign from spreading into the upper half: "%x" of an int -1 gives
// eight f's, not sixteen.
uint64_t unsignedArgument(const Conversion& conversion, va_list& args)
{
    switch (conversion.length) {
    case -2: return static_cast<unsigned char>(va_arg(args, unsigned));
    case -1: return static_cast<unsigned short>(va_arg(args, unsigned));
    case 1: return va_arg(args, unsigned long);
    case 2: return va_arg(args, unsigned long long);
    default: return va_arg(args, unsigned);
    }
}

// Parses flags, width, precision and length after '%'; returns the conversion character's
// position.
const char* parseConversion(const char* p, Conversion& conversion, va_list& args)
{
    // Flags may come in any order and repeat. A '0' counts as a flag only before the width starts,
    // so "%010d" is the zero flag and width 10.
    for (;; ++p) {
        if (*p == '-') {
            conversion.left = true;
        } else if (*p == '0') {
            conversion.zero = true;
        } else if (*p == '+') {
            conversion.plus = true;
        } else if (*p == ' ') {
            conversion.space = true;
        } else if (*p == '#') {
            conversion.alternate = true;
        } else {
            break;
        }
    }
    if (*p == '*') {
        conversion.width = va_arg(args, int);
        // A negative width argument means left alignment in a field of its absolute size.
        if (conversion.width < 0) {
            conversion.left = true;
            conversion.width = -conversion.width;
        }
        ++p;
    } else {
        while (*p >= '0' && *p <= '9') conversion.width = conversion.width * 10 + (*p++ - '0');
    }
    if (*p == '.') {
        ++p;
        // A '.' with no digits after it means precision 0. A negative '*' precision counts as
        // none, since the writers test for >= 0.
        conversion.precision = 0;
        if (*p == '*') {
            conversion.precision = va_arg(args, int);
            ++p;
        } else {
            while (*p >= '0' && *p <= '9') conversion.precision = conversion.precision * 10 + (*p++ - '0');
        }
    }
    if (*p == 'h') {
        conversion.length = -1;
        if (*++p == 'h') {
            conversion.length = -2;
            ++p;
        }
    } else if (*p == 'l') {
        conversion.length = 1;
        if (*++p == 'l') {
            conversion.length = 2;
            ++p;
        }
    }
    return p;
}

}  // namespace

int formatPrint(CharacterSink& sink, const char* format, va_list args)
{
    Writer out(sink);
    va_list ap;
    // Where va_list is an array type, the parameter has decayed to a pointer and could not bind to
    // the helpers' va_list&. The local copy can.
    va_copy(ap, args);
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') {
            out.put(*p);
            continue;
        }
        const char* start = p;
        Conversion conversion;
        p = parseConversion(p + 1, conversion, ap);
        switch (*p) {
        case 'd':
        case 'i': {
            const int64_t value = signedArgument(conversion, ap);
            // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude
            // does not fit the signed type.
            const uint64_t magnitude = value < 0 ? ~static_cast<uint64_t>(value) + 1 : static_cast<uint64_t>(value);
            writeNumber(out, conversion, magnitude, value < 0, 10, false);
            break;
        }
        case 'u': writeNumber(out, conversion, unsignedArgument(conversion, ap), false, 10, false); break;
        case 'x': writeNumber(out, conversion, unsignedArgument(conversion, ap), false, 16, false); break;
        case 'X': writeNumber(out, conversion, unsignedArgument(conversion, ap), false, 16, true); break;
        case 'o': writeNumber(out, conversion, unsignedArgument(conversion, ap), false, 8, false); break;
        case 'c': {
            const char text[2] = {static_cast<char>(va_arg(ap, int)), '\0'};
            Conversion character = conversion;
            // Precision has no meaning for a character; left in place, "%.0c" would print nothing.
            character.precision = -1;
            if (text[0] == '\0') {
                // A NUL character is still one character of output.
                if (!conversion.left) out.repeat(' ', conversion.width - 1);
                out.put('\0');
                if (conversion.left) out.repeat(' ', conversion.width - 1);
            } else {
                writeString(out, character, text);
            }
            break;
        }
        case 's': writeString(out, conversion, va_arg(ap, const char*)); break;
        case '%': out.put('%'); break;
        default:
            // Not a conversion this runtime knows: show it as written.
            for (const char* q = start; q <= p && *q != '\0'; ++q) out.put(*q);
            // The format ended inside a conversion. Stepping back lets the loop's ++p land on the
            // terminator again instead of running past it.
            if (*p == '\0') --p;
            break;
        }
    }
    va_end(ap);
    return out.count();
}

}  // namespace pc
