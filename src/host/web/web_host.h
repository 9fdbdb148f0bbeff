// The web host: the PC in a browser page, in real time, for play.
//
// The program runs on the page's one thread; at each deadline the host gives the browser back
// its thread until real time has caught up with PC time (emscripten's Asyncify unwinds the
// program's stack and winds it up again), takes the page's input to the PC and, at the
// display's rate, shows the picture if it changed. When the program only polls for input the
// host sleeps until the next event of the page (or a held key's repeat), so idle screens
// cost nothing; PC time then catches up with the real time that passed.
#pragma once

#include "host/common/mouse_buttons.h"
#include "host/common/pointer_model.h"
#include "host/common/real_time_schedule.h"
#include "host/web/page_clock.h"
#include "host/web/page_keyboard.h"
#include "host/web/page_options.h"
#include "host/web/rgba_frame.h"
#include "pc/host_port.h"
#include "pc/screen_picture.h"

namespace host::web {

struct PageEvent;

class WebHost final : public pc::Host {
public:
    explicit WebHost(const Options& options);

    int64_t calendarEpochSeconds() const override { return epochSeconds_; }
    uint64_t sync(pc::Machine& machine, uint64_t nowUs) override;
    uint64_t idle(pc::Machine& machine, uint64_t nowUs, uint64_t deadlineUs) override;
    void speakerChanged(uint64_t timeUs, const pc::SpeakerState& state) override;
    // The program has ended: shows the picture it left.
    void finish(const pc::Machine& machine);

private:
    // The page presents at the rate at which browsers run their animation frames.
    static constexpr int kPresentHz = 60;
    // The longest that an idle wait sleeps with nothing happening.
    static constexpr uint64_t kLongestIdleUs = 10000000;

    // Takes one event to the PC or the page; returns true when the program must see its
    // effect before the next one.
    bool handle(const PageEvent& event, pc::Machine& machine, uint64_t nowUs);
    // Handles the events that are waiting, up to one that the program must see first.
    void handleWaiting(pc::Machine& machine, uint64_t nowUs);
    void present(const pc::Machine& machine);
    void followCursor(const pc::Machine& machine);

    PageClock clock_;
    RealTimeSchedule schedule_;
    PageKeyboard keys_;
    MouseButtons mouseButtons_;
    PointerModel pointer_;
    pc::Picture presented_;  // kept, so that a present allocates nothing
    RgbaFrame frame_;
    int64_t epochSeconds_ = 0;
    bool started_ = false;
    bool lockWanted_ = false;
};

}  // namespace host::web
