#include "host/web/web_host.h"

#include <algorithm>
#include <string_view>

#include "host/common/local_time.h"
#include "host/web/page_bridge.h"
#include "pc/machine.h"
#include "pc/screen_picture.h"

namespace host::web {

WebHost::WebHost(const Options& options)
    : schedule_(clock_, RealTimeSchedule::kMaxLagUs),
      pointer_(options.sensitivity, mouseButtons_, PointerStart::CursorShown),
      epochSeconds_(host::localEpochSeconds())
{
    schedule_.setRefreshHz(kPresentHz);
    web_apply_options(options.fullscreen ? 1 : 0, options.scale, options.mute ? 1 : 0);
}

void WebHost::finish(const pc::Machine& machine) { present(machine); }

void WebHost::present(const pc::Machine& machine)
{
    pc::presentedPicture(machine, presented_);
    pointer_.update(machine, presented_.width, presented_.height);
    const bool changed = frame_.update(presented_);
    if (changed) schedule_.presented();
    const Rect& region = frame_.changed();
    web_present(static_cast<double>(machine.nowUs()) / 1000.0, changed ? frame_.rgba() : nullptr, frame_.width(),
                frame_.height(), region.x, region.y, region.width, region.height);
}

void WebHost::followCursor(const pc::Machine& machine)
{
    if (machine.mouse().cursorShown() == pointer_.cursorShown()) {
        return;
    }
    pointer_.update(machine, frame_.width() > 0 ? frame_.width() : 320, frame_.height() > 0 ? frame_.height() : 200);
    if (pointer_.wantsLock() != lockWanted_) {
        lockWanted_ = pointer_.wantsLock();
        web_want_pointer_lock(lockWanted_ ? 1 : 0);
    }
}

bool WebHost::handle(const PageEvent& event, pc::Machine& machine, uint64_t nowUs)
{
    const PicturePoint at{event.x, event.y, event.over != 0};
    switch (event.kind) {
    case PageEvent::KeyDown: {
        const std::string_view key(event.key, std::char_traits<char>::length(event.key));
        const KeyModifiers modifiers{(event.flags & PageEvent::kCtrl) != 0, (event.flags & PageEvent::kAlt) != 0};
        switch (keys_.press(machine, key, modifiers, (event.flags & PageEvent::kRepeat) != 0, event.value, nowUs)) {
        case PageCommand::Screenshot: web_save_screenshot(); break;
        case PageCommand::ToggleFullscreen: web_toggle_fullscreen(); break;
        case PageCommand::None: break;
        }
        return false;
    }
    case PageEvent::KeyUp: keys_.release(event.value); return false;
    case PageEvent::PointerMotion: pointer_.motion(machine, event.dx, event.dy, at); return false;
    case PageEvent::ButtonDown:
    case PageEvent::ButtonUp: return pointer_.button(machine, event.value, event.kind == PageEvent::ButtonDown, at);
    case PageEvent::LockChanged: pointer_.captureChanged(machine, event.value != 0); return false;
    case PageEvent::FocusLost: keys_.releaseAll(); return false;
    default: return false;
    }
}

void WebHost::handleWaiting(pc::Machine& machine, uint64_t nowUs)
{
    PageEvent event;
    while (web_next_event(&event) != 0) {
        if (handle(event, machine, nowUs)) {
            return;
        }
    }
}

uint64_t WebHost::sync(pc::Machine& machine, uint64_t nowUs)
{
    if (!started_) {
        started_ = true;
        schedule_.start(clock_.nowNs());
    }
    if (schedule_.sleptThrough(nowUs)) return schedule_.sleptToUs();
    schedule_.waitFor(nowUs);
    followCursor(machine);
    handleWaiting(machine, nowUs);
    keys_.deliverRepeats(machine, nowUs);
    if (schedule_.presentAllowed()) present(machine);

    uint64_t deadline = nowUs + schedule_.refreshUs();
    if (const auto repeat = keys_.nextRepeatUs(); repeat && *repeat > nowUs) {
        deadline = std::min(deadline, *repeat);
    }
    return deadline;
}

uint64_t WebHost::idle(pc::Machine& machine, uint64_t nowUs, uint64_t deadlineUs)
{
    // In the graphics mode nothing but input (and a held key's repeat) can change what the
    // program sees while it waits, so the page sleeps until then, through the deadlines it
    // would only have presented the same picture at; a text screen may blink, so there the
    // wait ends at the deadline.
    uint64_t until = machine.video().isTextMode() ? deadlineUs : nowUs + kLongestIdleUs;
    if (const auto repeat = keys_.nextRepeatUs(); repeat) {
        until = std::clamp(*repeat, nowUs, until);
    }
    clock_.sleep(schedule_.dueNs(until), true);
    const uint64_t atUs = std::clamp(schedule_.pcNow(), nowUs, until);
    if (atUs > deadlineUs) schedule_.sleptTo(atUs);
    followCursor(machine);
    handleWaiting(machine, atUs);
    keys_.deliverRepeats(machine, atUs);
    return atUs;
}

void WebHost::speakerChanged(uint64_t timeUs, const pc::SpeakerState& state)
{
    web_speaker(static_cast<double>(schedule_.dueNs(timeUs)) / 1e6, state.soundingHz());
}

}  // namespace host::web
