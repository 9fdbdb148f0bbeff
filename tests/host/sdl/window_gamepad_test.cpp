// Game pads in the window host end to end: the game itself runs in a real window on the
// test's own Xvfb, and an SDL virtual game controller, attached inside the program's process,
// plays it. The controller is driven from between the window host and the PC at the host's
// deadlines, where the test can also look at the game; what it sees is written to a report
// that the test reads once the program has ended. Rates are measured in PC time, which the
// pad's motion follows by design, so they hold on a loaded machine; the bands are broad still.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "host/sdl/window_run.h"
#include "pc/machine.h"
#include "shell/frame.h"
#include "shell/program.h"
#include "support/test_host.h"
#include "support/wait.h"
#include "support/window/x_session.h"
#include "world/world_state.h"

namespace {

using namespace std::chrono_literals;
using tangleroo::testing::kPatience;
using tangleroo::testing::WindowRun;
using tangleroo::testing::WindowRunSetup;
using tangleroo::testing::XSession;

constexpr Sint16 kFullTilt = 32767;
// Half-way from the dead zone's edge (0.2) to the rim: a quarter of full speed.
constexpr Sint16 kHalfTilt = static_cast<Sint16>(0.6 * 32767);
// Inside the dead zone on both axes at once.
constexpr Sint16 kDeadTilt = static_cast<Sint16>(0.13 * 32767);
constexpr Sint16 kTriggerRest = -32768;  // a full-range axis: the trigger's rest as SDL maps it
constexpr uint64_t kStepTimeoutUs = 5000000;
constexpr int kTimedOut = 9;
// Inside the menu's Play button.
constexpr int kPlayX = 120;
constexpr int kPlayY = 188;
// The driver's right limit in a game, in its units.
constexpr int kRightLimit = 624;
// The shooter's left edge at the right side of the field.
constexpr int kShooterRightmost = 312;

// A game controller that exists only in SDL, plugged in and out at will.
class VirtualPad {
public:
    ~VirtualPad() { unplug(); }

    void plug()
    {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Tangleroo test pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        joystick_ = index < 0 ? nullptr : SDL_JoystickOpen(index);
        if (joystick_ != nullptr) {
            axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, kTriggerRest);
            axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kTriggerRest);
        }
    }

    void unplug()
    {
        if (joystick_ == nullptr) {
            return;
        }
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        for (int index = 0; index < SDL_NumJoysticks(); ++index) {
            if (SDL_JoystickGetDeviceInstanceID(index) == id) {
                SDL_JoystickDetachVirtual(index);
            }
        }
    }

    bool plugged() const { return joystick_ != nullptr; }
    void axis(SDL_GameControllerAxis which, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick_, which, value); }
    void stick(Sint16 x, Sint16 y)
    {
        axis(SDL_CONTROLLER_AXIS_LEFTX, x);
        axis(SDL_CONTROLLER_AXIS_LEFTY, y);
    }
    void button(SDL_GameControllerButton which, bool down)
    {
        SDL_JoystickSetVirtualButton(joystick_, which, down ? SDL_PRESSED : SDL_RELEASED);
    }

private:
    SDL_Joystick* joystick_ = nullptr;
};

// Plays the game with the virtual pad, one step after another, each at the window host's
// deadlines until it is done; a step that takes too long ends the program.
class PadPlayer final : public tangleroo::testing::ForwardingHost {
public:
    explicit PadPlayer(pc::Host& window) : ForwardingHost(window), report_("report.txt") {}

    uint64_t sync(pc::Machine& machine, uint64_t nowUs) override
    {
        play(machine, nowUs);
        return ForwardingHost::sync(machine, nowUs);
    }
    // The player moves the pad at deadlines only, so a wait for input must not outlast the
    // next one, as the window's own would (it sleeps until the pad or the desktop acts).
    uint64_t idle(pc::Machine&, uint64_t, uint64_t deadlineUs) override { return deadlineUs; }

private:
    void note(const std::string& name, double value) { report_ << name << " " << value << std::endl; }

    // Runs the step in progress; true when it is done and the next one starts.
    bool step(pc::Machine& machine, uint64_t elapsedUs);

    void play(pc::Machine& machine, uint64_t nowUs)
    {
        if (!started_) {
            started_ = true;
            stepStartUs_ = nowUs;
        }
        if (step(machine, nowUs - stepStartUs_)) {
            ++step_;
            stepStartUs_ = nowUs;
            mark_ = {};
        } else if (nowUs - stepStartUs_ > kStepTimeoutUs) {
            note("timed-out-in-step", step_);
            throw pc::ProgramExit{kTimedOut};
        }
    }

    // What a step remembers between deadlines.
    struct Mark {
        bool set = false;
        bool second = false;
        bool reachedSide = false;
        int x = 0;
        int y = 0;
        int shooterX = 0;
        uint32_t frames = 0;
        uint64_t us = 0;
    };
    Mark& markOnce(const pc::Machine& machine, uint64_t elapsedUs)
    {
        if (!mark_.set) {
            mark_ = {.set = true,
                     .x = machine.mouse().reportedX(),
                     .y = machine.mouse().reportedY(),
                     .shooterX = tangleroo::world.shooterX,
                     .frames = tangleroo::framesThisGame,
                     .us = elapsedUs};
        }
        return mark_;
    }

    std::ofstream report_;
    VirtualPad pad_;
    bool started_ = false;
    int step_ = 0;
    uint64_t stepStartUs_ = 0;
    Mark mark_;
};

bool PadPlayer::step(pc::Machine& machine, uint64_t elapsedUs)
{
    const pc::MouseDriver& mouse = machine.mouse();
    using tangleroo::world;
    switch (step_) {
    case 0:
        // The menu is up: the pad is plugged in while the program runs.
        if (machine.video().mode() != 0x13 || !mouse.cursorShown() || elapsedUs < 500000) return false;
        // No creature may end a life in the middle of a measurement (the program has set its
        // globals by now).
        tangleroo::settings.invincible = 0;
        pad_.plug();
        note("plugged", pad_.plugged() ? 1 : 0);
        return true;
    case 1: {
        // The stick steers the arrow to Play.
        const int dx = kPlayX - mouse.screenX();
        const int dy = kPlayY - mouse.screenY();
        const auto tilt = [](int distance) {
            const Sint16 amount = std::abs(distance) > 20 ? kFullTilt : kHalfTilt;
            return static_cast<Sint16>(distance == 0 ? 0 : distance > 0 ? amount : -amount);
        };
        if (std::abs(dx) <= 6 && std::abs(dy) <= 6) {
            pad_.stick(0, 0);
            note("menu-steered-ms", static_cast<double>(elapsedUs) / 1000);
            return true;
        }
        pad_.stick(std::abs(dx) <= 6 ? 0 : tilt(dx), std::abs(dy) <= 6 ? 0 : tilt(dy));
        return false;
    }
    case 2:
        // The south button clicks it: the game starts and hides the arrow.
        pad_.button(SDL_CONTROLLER_BUTTON_A, elapsedUs < 100000);
        if (elapsedUs < 100000 || mouse.cursorShown()) return false;
        note("play-chosen", 1);
        return true;
    case 3:
        // The life has started; the stick inside the dead zone moves nothing.
        if (elapsedUs < 800000) return false;
        markOnce(machine, elapsedUs);
        pad_.stick(kDeadTilt, static_cast<Sint16>(-kDeadTilt));
        if (elapsedUs < 1600000) return false;
        note("dead-zone-dx", mouse.reportedX() - mark_.x);
        note("dead-zone-dy", mouse.reportedY() - mark_.y);
        pad_.stick(0, 0);
        return true;
    case 4: {
        // Full tilt right: the mouse reaches the right limit at the full-tilt rate, and the
        // shooter follows it.
        pad_.stick(kFullTilt, 0);
        const Mark& start = markOnce(machine, elapsedUs);
        if (!mark_.second && mouse.reportedX() >= kRightLimit) {
            mark_.second = true;
            const double mickeys = (kRightLimit - start.x) / 2.0;  // two units a mickey in a game
            note("full-tilt-mickeys-per-second", mickeys / (static_cast<double>(elapsedUs - start.us) / 1e6));
        }
        if (!mark_.reachedSide && world.shooterX >= kShooterRightmost) {
            mark_.reachedSide = true;
            note("full-tilt-shooter-side-ms", static_cast<double>(elapsedUs - start.us) / 1000);
        }
        if (!mark_.second || elapsedUs < 600000) return false;
        note("full-tilt-shooter-dx", world.shooterX - start.shooterX);
        pad_.stick(0, 0);
        return true;
    }
    case 5: {
        // Half tilt left, for a second.
        pad_.stick(static_cast<Sint16>(-kHalfTilt), 0);
        const Mark& start = markOnce(machine, elapsedUs);
        if (elapsedUs - start.us < 1000000) return false;
        note("half-tilt-mickeys-per-second",
             (start.x - mouse.reportedX()) / 2.0 / (static_cast<double>(elapsedUs - start.us) / 1e6));
        pad_.stick(0, 0);
        return true;
    }
    case 6:
        // The south button fires.
        pad_.button(SDL_CONTROLLER_BUTTON_A, true);
        if (world.shotActive == 0) return false;
        note("south-fires", 1);
        pad_.button(SDL_CONTROLLER_BUTTON_A, false);
        return true;
    case 7:
        // Once that shot is over, the right trigger fires.
        if (!mark_.set && world.shotActive != 0) return false;
        markOnce(machine, elapsedUs);
        pad_.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kFullTilt);
        if (world.shotActive == 0) return false;
        note("trigger-fires", 1);
        pad_.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kTriggerRest);
        return true;
    case 8:
        // Unplugged while firing and moving: the button goes up, the motion stops, and the
        // game runs on.
        if (elapsedUs < 200000) {
            pad_.button(SDL_CONTROLLER_BUTTON_A, true);
            pad_.stick(static_cast<Sint16>(-kHalfTilt), 0);
            return false;
        }
        if (pad_.plugged()) {
            note("held-before-unplug", mouse.buttons());
            pad_.unplug();
            return false;
        }
        markOnce(machine, elapsedUs);
        if (elapsedUs - mark_.us < 500000) return false;
        note("unplugged-buttons", mouse.buttons());
        note("unplugged-dx", mouse.reportedX() - mark_.x);
        note("unplugged-frames", tangleroo::framesThisGame - mark_.frames);
        return true;
    case 9:
        // Plugged in again, it moves the mouse again.
        if (!pad_.plugged()) {
            pad_.plug();
            pad_.stick(kHalfTilt, 0);
            return false;
        }
        markOnce(machine, elapsedUs);
        if (elapsedUs - mark_.us < 500000) return false;
        note("replugged-dx", mouse.reportedX() - mark_.x);
        pad_.stick(0, 0);
        return true;
    case 10:
        // The east button pauses until it is pressed again.
        pad_.button(SDL_CONTROLLER_BUTTON_B, elapsedUs < 100000 || (elapsedUs >= 900000 && elapsedUs < 1000000));
        if (elapsedUs < 300000) return false;
        markOnce(machine, elapsedUs);
        if (elapsedUs < 850000) return false;
        if (!mark_.second) {
            mark_.second = true;
            note("paused-frames", tangleroo::framesThisGame - mark_.frames);
        }
        if (elapsedUs < 1300000) return false;
        if (mark_.us < 1300000) {
            mark_.us = elapsedUs;
            mark_.frames = tangleroo::framesThisGame;
            return false;
        }
        if (elapsedUs < 1800000) return false;
        note("resumed-frames", tangleroo::framesThisGame - mark_.frames);
        return true;
    case 11:
        // Back is Esc: it ends the game.
        pad_.button(SDL_CONTROLLER_BUTTON_BACK, elapsedUs < 100000);
        if (world.lifeRunning != 0 || world.playersLeft != 0) return false;
        note("back-ends-the-game", 1);
        return true;
    case 12:
        // Once more past the end of the game, and the menu is back.
        pad_.button(SDL_CONTROLLER_BUTTON_BACK, elapsedUs >= 300000 && elapsedUs < 400000);
        if (elapsedUs < 400000 || !mouse.cursorShown()) return false;
        note("menu-again", 1);
        return true;
    case 13:
        // And Back on the menu leaves the program.
        pad_.button(SDL_CONTROLLER_BUTTON_BACK, elapsedUs >= 300000 && elapsedUs < 400000);
        return false;
    default: return false;
    }
}

std::map<std::string, double> readReport(const std::filesystem::path& path)
{
    std::map<std::string, double> report;
    std::ifstream in(path);
    std::string name;
    double value = 0;
    while (in >> name >> value) {
        report[name] = value;
    }
    return report;
}

std::string describe(const std::map<std::string, double>& report)
{
    std::ostringstream text;
    for (const auto& [name, value] : report) {
        text << name << " " << value << "\n";
    }
    return text.str();
}

TEST(WindowGamepad, APadAloneChoosesPlayMovesFiresPausesAndLeaves)
{
    XSession x;
    WindowRunSetup setup;
    setup.display = x.displayName();
    setup.options.scale = 2;
    setup.options.mute = true;
    setup.wrapHost = [](pc::Host& window) { return std::make_unique<PadPlayer>(window); };
    WindowRun run(setup, [] {
        std::filesystem::copy_file(TANGLEROO_TITLE_PICTURE, "tangl102.pic");
        return tangleroo::gameMain();
    });
    // SDL passes pad events on only to a program whose window has the focus.
    const auto started = x.waitForWindow("Tangleroo", kPatience);
    ASSERT_TRUE(started) << started.trouble << "\n" << run.errors();
    const int status = run.wait(90s);
    const auto report = readReport(run.directory() / "report.txt");
    const std::string seen = describe(report) + run.errors();
    ASSERT_EQ(status, 0) << seen;
    EXPECT_NE(run.output().find("T a n g l e r o o"), std::string::npos) << run.output();

    EXPECT_EQ(report.at("plugged"), 1);
    // The arrow crosses half the menu at a few hundred pixels a second.
    EXPECT_LT(report.at("menu-steered-ms"), 3000) << seen;
    EXPECT_EQ(report.at("play-chosen"), 1);
    EXPECT_EQ(report.at("dead-zone-dx"), 0) << seen;
    EXPECT_EQ(report.at("dead-zone-dy"), 0) << seen;
    // 468 mickeys a second at full tilt and a quarter of that at half tilt, within the
    // deadlines at which the motion is sent and looked at.
    EXPECT_GT(report.at("full-tilt-mickeys-per-second"), 350) << seen;
    EXPECT_LT(report.at("full-tilt-mickeys-per-second"), 600) << seen;
    // The shooter keeps up: from the middle to the right side in about a third of a second.
    EXPECT_LT(report.at("full-tilt-shooter-side-ms"), 600) << seen;
    EXPECT_GT(report.at("full-tilt-shooter-dx"), 100) << seen;
    EXPECT_GT(report.at("half-tilt-mickeys-per-second"), 90) << seen;
    EXPECT_LT(report.at("half-tilt-mickeys-per-second"), 145) << seen;
    EXPECT_EQ(report.at("south-fires"), 1);
    EXPECT_EQ(report.at("trigger-fires"), 1);
    EXPECT_EQ(report.at("held-before-unplug"), 1) << seen;
    EXPECT_EQ(report.at("unplugged-buttons"), 0) << seen;
    EXPECT_EQ(report.at("unplugged-dx"), 0) << seen;
    EXPECT_GT(report.at("unplugged-frames"), 10) << seen;
    EXPECT_GT(report.at("replugged-dx"), 20) << seen;
    EXPECT_EQ(report.at("paused-frames"), 0) << seen;
    EXPECT_GT(report.at("resumed-frames"), 10) << seen;
    EXPECT_EQ(report.at("back-ends-the-game"), 1);
    EXPECT_EQ(report.at("menu-again"), 1);
}

}  // namespace
