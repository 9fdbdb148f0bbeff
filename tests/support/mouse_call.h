// The mouse driver called as a test's own DOS program calls it: INT 33h with AX and BX.
#pragma once

#include <cstdint>

#include "pc/dos.h"

namespace tangleroo::testing {

inline pc::MouseRegs mouse(uint16_t function, uint16_t bx = 0)
{
    pc::MouseRegs regs;
    regs.ax = function;
    regs.bx = bx;
    pc::int33(regs);
    return regs;
}

}  // namespace tangleroo::testing
