// The C runtime's printf formatting, done here rather than by the host's C library, so that a
// format string from the program can never reach the host's printf.
//
// Conversions: d i u x X o c s %, with the flags - 0 + space #, a width and a precision
// (either may be *), and the length modifiers h, hh, l and ll. Anything else is written out
// as it stands.
#pragma once

#include <cstdarg>

namespace pc {

class CharacterSink {
public:
    virtual void put(char character) = 0;

protected:
    ~CharacterSink() = default;
};

// Returns the number of characters written.
int formatPrint(CharacterSink& sink, const char* format, va_list args);

}  // namespace pc
