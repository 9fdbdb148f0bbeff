// What each service costs in PC time: a quantum, except the reads of the mouse and the
// keyboard, which carry a frame's drawing, and the blocking waits.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "pc/dos.h"
#include "pc/machine.h"
#include "support/test_host.h"

namespace {

using tangleroo::testing::TestHost;

struct Cost {
    std::string service;
    std::function<void()> call;
    uint64_t us;
    bool keyWaiting = true;
};

void PrintTo(const Cost& cost, std::ostream* out) { *out << cost.service << ", " << cost.us << " us"; }

void mouseCall(uint16_t function, uint16_t bx = 0)
{
    pc::MouseRegs regs{function, bx};
    pc::int33(regs);
}

class PcTime : public ::testing::TestWithParam<Cost> {};

TEST_P(PcTime, EachServiceCostsItsTime)
{
    TestHost host;
    pc::Machine machine(host);
    machine.run([&] {
        pc::setVideoMode(pc::kModeGraphics);
        if (GetParam().keyWaiting) machine.pressKey({'k', 0});
        const uint64_t start = machine.nowUs();
        GetParam().call();
        EXPECT_EQ(machine.nowUs() - start, GetParam().us);
        return 0;
    });
}

constexpr uint64_t kRead = pc::Machine::kInputReadUs;

const Cost kCosts[] = {
    {"mouseState", [] { mouseCall(0x03); }, kRead},
    {"mousePress", [] { mouseCall(0x05); }, kRead},
    {"mouseRelease", [] { mouseCall(0x06, 1); }, kRead},
    {"kbhitWithAKey", [] { pc::kbhit(); }, kRead},
    {"kbhitWithNone", [] { pc::kbhit(); }, kRead, false},
    {"getchWithAKey", [] { pc::getch(); }, kRead},
    {"mouseShow", [] { mouseCall(0x01); }, 1},
    {"mouseHide", [] { mouseCall(0x02); }, 1},
    {"mouseSetPosition", [] { mouseCall(0x04); }, 1},
    {"mouseHorizontalRange", [] { mouseCall(0x07); }, 1},
    {"mouseVerticalRange", [] { mouseCall(0x08); }, 1},
    {"mouseMickeyRatio", [] { mouseCall(0x0F); }, 1},
    {"mouseDoubleSpeedThreshold", [] { mouseCall(0x13); }, 1},
    {"mouseEnable", [] { mouseCall(0x20); }, 1},
    {"clockRead", [] { pc::biosTicks(); }, 1},
    {"busyWaitIteration", [] { pc::spin(1); }, 1},
    {"busyWaitOfNoIteration", [] { pc::spin(0); }, 0},
    {"busyWaitOf9000Iterations", [] { pc::spin(9000); }, 9000},
    {"delay", [] { pc::delay(7); }, 7000},
    {"printf", [] { pc::printf("x"); }, 1},
    {"sound", [] { pc::sound(440); }, 1},
    {"nosound", [] { pc::nosound(); }, 1},
};

INSTANTIATE_TEST_SUITE_P(Services, PcTime, ::testing::ValuesIn(kCosts),
                         [](const ::testing::TestParamInfo<Cost>& info) { return info.param.service; });

TEST(PcTimeOfAFrame, AFrameOfPlayReadsTheMouseSevenTimesAndTheKeyboardOnceIn2Ms)
{
    // The pause test and six shooter updates read the mouse; the frame's end asks for a key.
    TestHost host;
    pc::Machine machine(host);
    machine.run([&] {
        pc::setVideoMode(pc::kModeGraphics);
        const uint64_t start = machine.nowUs();
        for (int read = 0; read < 7; ++read) mouseCall(0x03);
        pc::kbhit();
        EXPECT_EQ(machine.nowUs() - start, 2000u);
        return 0;
    });
}

// Charged at once, a busy wait still lets the host act at each of its deadlines, the last
// round's included, and the actions see the PC time they asked for.
TEST(PcTimeOfABusyWait, StopsAtEveryHostDeadlineOnTheWay)
{
    TestHost host;
    std::vector<uint64_t> seen;
    for (uint64_t t : {1ull, 2ull, 5000ull, 5001ull, 8999ull, 9000ull, 9001ull})
        host.at(t, [&seen](pc::Machine& m) { seen.push_back(m.nowUs()); });
    pc::Machine machine(host);
    machine.run([&] {
        pc::spin(9000);
        EXPECT_EQ(machine.nowUs(), 9000u);
        return 0;
    });
    const std::vector<uint64_t> expected = {1, 2, 5000, 5001, 8999, 9000};
    EXPECT_EQ(seen, expected);
}

// A busy wait is a service: it breaks a run of idle polls as a single round does, so a frame
// loop that only polls between its waits never counts as a PC waiting for input.
TEST(PcTimeOfABusyWait, IsNotIdlePolling)
{
    TestHost host;
    pc::Machine machine(host);
    machine.run([&] {
        for (int poll = 0; poll < 5000; ++poll) {
            pc::kbhit();
            pc::spin(3);
        }
        return 0;
    });
    EXPECT_EQ(host.idleCount(), 0);
}

TEST(PcTimeWithoutAMouseDriver, EveryMouseCallCostsAQuantum)
{
    TestHost host;
    pc::Machine machine(host, pc::MachineConfig{false});
    machine.run([&] {
        for (uint16_t function : {0x00, 0x03, 0x05, 0x06, 0x07}) {
            const uint64_t start = machine.nowUs();
            mouseCall(function);
            EXPECT_EQ(machine.nowUs() - start, 1u) << function;
        }
        return 0;
    });
}

}  // namespace
