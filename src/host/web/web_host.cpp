#include "host/web/web_host.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "host/common/key_wait_hint.h"
#include "host/common/local_time.h"
#include "host/common/named_keys.h"
#include "host/common/numbered_name.h"
#include "host/web/page_bridge.h"
#include "pc/machine.h"
#include "pc/screen_picture.h"

namespace host::web {

WebHost::WebHost(const Options& options)
    : schedule_(clock_, RealTimeSchedule::kMaxLagUs),
      pointer_(options.sensitivity, mouseButtons_, PointerStart::CursorShown),
      touch_(options.touch, pointer_, mouseButtons_),
      pads_(options.pad),
      epochSeconds_(host::localEpochSeconds()),
      scores_(options.scoresServer)
{
    schedule_.setRefreshHz(kPresentHz);
    web_apply_options(options.fullscreen ? 1 : 0, options.scale, options.mute ? 1 : 0);
}

void WebHost::finish(const pc::Machine& machine) { present(machine); }

void WebHost::keepJournal(pc::Recorder& recorder, std::function<std::string()> gameState)
{
    recorder_ = &recorder;
    gameState_ = std::move(gameState);
}

void WebHost::replay(pc::JournalPlayer& player)
{
    replay_ = &player;
    epochSeconds_ = player.header().epochSeconds;
}

void WebHost::journalFinished()
{
    if (recordingName_.empty()) return;
    web_recording_ended(recordingName_.c_str(), "");
    recordingName_.clear();
}

void WebHost::toggleRecording(pc::Machine& machine)
{
    if (recorder_ == nullptr) return;
    std::string error;
    using File = pc::Recorder::File;
    if (recorder_->writingFile(File::RecordKey)) {
        const bool saved = recorder_->stopFile(File::RecordKey, machine, gameState_(), error);
        web_recording_ended(saved ? recordingName_.c_str() : nullptr, error.c_str());
        recordingName_.clear();
        return;
    }
    const NumberedName named = claimNumberedName(".demo", [&](const std::string& name) {
        if (recorder_->startFile(File::RecordKey, name, true, error)) return NameClaim::Claimed;
        return error.empty() ? NameClaim::Taken : NameClaim::Failed;
    });
    switch (named.claim) {
    case NameClaim::Claimed:
        recorder_->mark();
        recordingName_ = named.name;
        web_recording_started();
        break;
    case NameClaim::Failed: web_recording_ended(nullptr, error.c_str()); break;
    case NameClaim::Taken: web_recording_ended(nullptr, everyNumberedNameTaken(".demo").c_str()); break;
    }
}

void WebHost::runCommand(PageCommand command, pc::Machine& machine)
{
    switch (command) {
    case PageCommand::Screenshot: web_save_screenshot(); break;
    case PageCommand::ToggleRecording: toggleRecording(machine); break;
    case PageCommand::ToggleFullscreen: web_toggle_fullscreen(); break;
    case PageCommand::None: break;
    }
}

void WebHost::showLines(const pc::Machine& machine)
{
    std::string_view middle;
    if (pause_.paused()) middle = pointer_.wantsLock() ? kPagePausedInGameText : kPagePausedText;
    std::string_view bottom = messages_.shown(nowMs());
    if (bottom.empty() && keyWaitHintShown(machine, machine.nowUs())) bottom = kPageKeyWaitHint;
    if (middle == shownMiddle_ && bottom == shownBottom_) return;
    shownMiddle_.assign(middle);
    shownBottom_.assign(bottom);
    web_show_lines(shownMiddle_.c_str(), shownBottom_.c_str());
}

void WebHost::pauseWhileAway(pc::Machine& machine, uint64_t nowUs)
{
    if (!pause_.away()) return;
    keys_.releaseAll();
    web_speaker(static_cast<double>(clock_.nowNs()) / 1e6, 0.0);
    showLines(machine);
    while (pause_.paused()) {
        const int64_t sleepMs = messages_.msUntilChange(nowMs()).value_or(kLongestIdleUs / 1000);
        clock_.sleep(clock_.nowNs() + std::max<int64_t>(sleepMs, 1) * 1000000, true);
        PageEvent event;
        while (pause_.paused() &&
               web_next_event(&event, static_cast<double>(nowUs) / 1000.0, static_cast<int>(PageTake::All)) != 0) {
            switch (event.kind) {
            case PageEvent::LockChanged:
                pointer_.captureChanged(machine, event.value != 0);
                if (event.value != 0) pause_.back();
                break;
            // In a game the click asks for the pointer lock again, and the lock's coming back
            // ends the pause; over a menu the click ends it, and presses nothing.
            case PageEvent::ButtonDown:
                if (!pointer_.wantsLock() && event.over != 0) pause_.back();
                break;
            case PageEvent::KeyDown:
                if (pointer_.wantsLock() && std::string_view(event.key) == "Escape") {
                    pause_.back();
                    handle(event, machine, nowUs);
                }
                break;
            // A touch screen has no pointer lock: a finger on the page goes on, and moves or
            // presses nothing (the model never saw it land).
            case PageEvent::TouchStart: pause_.back(); break;
            case PageEvent::Message:
            case PageEvent::ScoreAnswer:
            case PageEvent::TouchLost: handle(event, machine, nowUs); break;
            default: break;
            }
        }
        showLines(machine);
    }
    schedule_.resumeAt(nowUs);
    web_speaker(static_cast<double>(schedule_.dueNs(nowUs)) / 1e6, machine.speaker().state().soundingHz());
}

void WebHost::present(const pc::Machine& machine)
{
    pc::presentedPicture(machine, presented_);
    pointer_.update(machine, presented_.width, presented_.height);
    showLines(machine);
    const bool changed = frame_.update(presented_);
    if (changed) schedule_.presented();
    const Rect& region = frame_.changed();
    web_present(static_cast<double>(machine.nowUs()) / 1000.0, changed ? frame_.rgba() : nullptr, frame_.width(),
                frame_.height(), region.x, region.y, region.width, region.height);
}

void WebHost::followCursor(pc::Machine& machine)
{
    // A recording watched takes nothing from the pointer.
    if (replay_ != nullptr || machine.mouse().cursorShown() == pointer_.cursorShown()) {
        return;
    }
    pointer_.update(machine, frame_.width() > 0 ? frame_.width() : 320, frame_.height() > 0 ? frame_.height() : 200);
    touch_.cursorChanged(machine);
    if (pointer_.wantsLock() != lockWanted_) {
        lockWanted_ = pointer_.wantsLock();
        web_want_pointer_lock(lockWanted_ ? 1 : 0);
    }
}

void WebHost::followKeyWait(const pc::Machine& machine)
{
    if (machine.waitingForKey() == keyWaitShown_) return;
    keyWaitShown_ = machine.waitingForKey();
    web_key_wait(keyWaitShown_ ? 1 : 0);
}

bool WebHost::handle(const PageEvent& event, pc::Machine& machine, uint64_t nowUs)
{
    const PicturePoint at{event.x, event.y, event.over != 0};
    switch (event.kind) {
    case PageEvent::KeyDown: {
        const std::string_view key(event.key, std::char_traits<char>::length(event.key));
        const KeyModifiers modifiers{(event.flags & PageEvent::kCtrl) != 0, (event.flags & PageEvent::kAlt) != 0};
        runCommand(keys_.press(machine, key, modifiers, (event.flags & PageEvent::kRepeat) != 0, event.value, nowUs),
                   machine);
        return false;
    }
    case PageEvent::KeyUp: keys_.release(event.value); return false;
    case PageEvent::PointerMotion: pointer_.motion(machine, event.dx, event.dy, at); return false;
    case PageEvent::ButtonDown:
        // Where the program waits for a key and the page says so, a tap (or a click) on the
        // picture is that key: a touch screen has no other.
        if (at.over && keyWaitHintShown(machine, nowUs)) {
            machine.pressKey(*keyNamedInScript("enter"));
            return true;
        }
        return pointer_.button(machine, event.value, true, at);
    case PageEvent::ButtonUp: return pointer_.button(machine, event.value, false, at);
    case PageEvent::LockChanged:
        pointer_.captureChanged(machine, event.value != 0);
        if (event.value == 0 && pointer_.wantsLock()) pauseWhileAway(machine, nowUs);
        return true;
    case PageEvent::Hidden:
        if (event.value != 0) pauseWhileAway(machine, nowUs);
        return true;
    case PageEvent::Message: {
        char text[512];
        web_event_text(text, sizeof text);
        if (event.value >= 0 && event.value <= static_cast<int32_t>(MessageSubject::GamePad)) {
            messages_.post(static_cast<MessageSubject>(event.value), text, nowMs());
        }
        return false;
    }
    case PageEvent::ScoreAnswer: {
        char text[512];
        web_event_text(text, sizeof text);
        const ScoreAnswer answer = scores_.answered(event.value, text);
        messages_.post(MessageSubject::Scores, answer.text, nowMs());
        web_score_answered(answer.done ? 1 : 0);
        return false;
    }
    case PageEvent::FocusLost: keys_.releaseAll(); return false;
    case PageEvent::TouchStart: return touch_.landed(machine, event.value, event.dx, event.dy, at);
    case PageEvent::TouchMove: touch_.moved(machine, event.value, event.dx, event.dy, at); return false;
    case PageEvent::TouchEnd: return touch_.lifted(machine, event.value, at);
    case PageEvent::TouchLost: touch_.releaseAll(machine); return false;
    case PageEvent::PauseButton: return touch_.pauseButton(machine, event.value != 0);
    case PageEvent::PadChanged: {
        const PadState state{static_cast<unsigned>(event.flags), event.dx, event.dy, event.x};
        return pads_.changed(machine, mouseButtons_, event.value, state, nowUs);
    }
    case PageEvent::PadGone: return pads_.gone(machine, mouseButtons_, event.value, nowUs);
    case PageEvent::RecordButton: toggleRecording(machine); return false;
    default: return false;
    }
}

bool WebHost::handleWatching(const PageEvent& event)
{
    if (event.kind != PageEvent::KeyDown || (event.flags & PageEvent::kRepeat) != 0) return false;
    const std::string_view key(event.key, std::char_traits<char>::length(event.key));
    const PageKey translated =
        translateKey(key, {(event.flags & PageEvent::kCtrl) != 0, (event.flags & PageEvent::kAlt) != 0});
    if (translated.pcKey && translated.pcKey->code == pc::key::kEscape) throw pc::ProgramExit{0};
    if (translated.command == PageCommand::Screenshot) web_save_screenshot();
    if (translated.command == PageCommand::ToggleFullscreen) web_toggle_fullscreen();
    return false;
}

void WebHost::handleWaiting(pc::Machine& machine, uint64_t nowUs, bool motionsOnly)
{
    // The browser may hand over a click's press and release together, and the release would
    // then come at the next deadline, which can be a read or two on (or at the same PC time,
    // after a wait for input that slept through its deadline): a menu that asks its regions
    // in turn would find the button up before it reached the region pressed.
    PageTake take = PageTake::All;
    if (motionsOnly) {
        take = PageTake::Motions;
    } else if (replay_ == nullptr && buttonPace_.steadyUntilUs(nowUs)) {
        take = PageTake::AllButButtons;
    }
    PageEvent event;
    while (web_next_event(&event, static_cast<double>(nowUs) / 1000.0, static_cast<int>(take)) != 0) {
        if (replay_ != nullptr ? handleWatching(event) : handle(event, machine, nowUs)) {
            if (event.kind == PageEvent::ButtonDown || event.kind == PageEvent::ButtonUp) {
                buttonPace_.changed(nowUs);
            }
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
    // An input read's deadline takes its motions and leaves the deadline that was in force,
    // so that motions that come at every frame hold back nothing else.
    if (std::exchange(motionsForRead_, false)) {
        handleWaiting(machine, nowUs, true);
        return std::max(deadlineAfterRead_, nowUs + 1);
    }
    schedule_.waitFor(nowUs);
    followCursor(machine);
    followKeyWait(machine);
    handleWaiting(machine, nowUs);
    if (replay_ != nullptr) {
        replay_->sync(machine, nowUs);
    } else {
        keys_.deliverRepeats(machine, nowUs);
        pads_.advanceTo(machine, nowUs);
        scores_.atDeadline(machine, recorder_, gameState_);
    }
    if (schedule_.presentAllowed()) present(machine);
    if (replay_ != nullptr) return replay_->deadline(nowUs, nowUs + schedule_.refreshUs());
    uint64_t deadline = nowUs + schedule_.refreshUs();
    if (const auto repeat = keys_.nextRepeatUs(); repeat && *repeat > nowUs) {
        deadline = std::min(deadline, *repeat);
    }
    // A change of the buttons kept back is taken as soon as it may be.
    if (const auto steady = buttonPace_.steadyUntilUs(nowUs)) deadline = std::min(deadline, *steady);
    return deadline;
}

uint64_t WebHost::inputRead(pc::Machine& machine, uint64_t nowUs, uint64_t deadlineUs)
{
    static_cast<void>(machine);
    // A recording watched takes nothing from the page, nor does a read in a wait that slept
    // through its deadlines.
    const bool takes = started_ && replay_ == nullptr && !schedule_.sleptThrough(nowUs);
    // The browser hands the page its events only while the program sleeps: a read ahead of
    // real time sleeps until it is due, so that the motions made until then are the read's.
    if (takes && schedule_.farAhead(nowUs)) schedule_.waitFor(nowUs);
    web_input_read(static_cast<double>(nowUs) / 1000.0, static_cast<double>(schedule_.dueNs(nowUs)) / 1e6);
    if (!takes || web_motion_waiting() == 0) return deadlineUs;
    // The motions are taken at a deadline a microsecond on, inside the read's own time, where
    // a replay delivers them too. Only motions: a change of the buttons, the keys and the
    // pointer lock's comings and goings wait for the deadline in force as before, so that a menu
    // that asks its regions in turn sees a click whole and a lock's grant keeps its place
    // after the click that asked for it.
    motionsForRead_ = true;
    deadlineAfterRead_ = deadlineUs;
    takenForReadUs_ = nowUs + 1;
    return nowUs + 1;
}

uint64_t WebHost::idleWatching(pc::Machine& machine, uint64_t nowUs)
{
    // The recorded wait ends where it ended; until then only Esc and the page's keys count.
    present(machine);
    const int64_t dueNs = schedule_.dueNs(replay_->idleEndUs(nowUs));
    while (clock_.nowNs() < dueNs) {
        clock_.sleep(dueNs, true);
        handleWaiting(machine, nowUs);
    }
    return replay_->idle(machine, nowUs);
}

uint64_t WebHost::idle(pc::Machine& machine, uint64_t nowUs, uint64_t deadlineUs)
{
    if (replay_ != nullptr) return idleWatching(machine, nowUs);
    // The program has not yet looked at the motions its last read was given: the wait ends
    // at once, once.
    const std::optional<uint64_t> takenForRead = std::exchange(takenForReadUs_, std::nullopt);
    if (takenForRead && nowUs - *takenForRead < pc::Machine::kInputReadUs) return nowUs;
    // In the graphics mode nothing but input (and a held key's repeat) can change what the
    // program sees while it waits, so the page sleeps until then, through the deadlines it
    // would only have presented the same picture at; a text screen may blink, so there the
    // wait ends at the deadline.
    // A pad held over moves the mouse as time passes, so then too.
    uint64_t until = machine.video().isTextMode() || pads_.moving() ? deadlineUs : nowUs + kLongestIdleUs;
    if (const auto repeat = keys_.nextRepeatUs(); repeat) {
        until = std::clamp(*repeat, nowUs, until);
    }
    followKeyWait(machine);
    // The lines over the picture change by themselves: a message's time runs out, the hint at
    // a wait for a key comes.
    if (const auto change = messages_.msUntilChange(nowMs())) {
        until = std::clamp(nowUs + static_cast<uint64_t>(*change) * 1000 + 1000, nowUs, until);
    }
    if (const auto hint = keyWaitHintDueUs(machine); hint && *hint > nowUs) until = std::min(until, *hint);
    // A change of the buttons kept back waits at the head of the page's queue, where it would
    // end the sleep at once: the sleep lasts until it may be taken, and what comes meanwhile
    // waits that long too.
    const auto steady = buttonPace_.steadyUntilUs(nowUs);
    if (steady) until = std::min(until, *steady);
    clock_.sleep(schedule_.dueNs(until), !steady);
    const uint64_t atUs = std::clamp(schedule_.pcNow(), nowUs, until);
    if (atUs > deadlineUs) schedule_.sleptTo(atUs);
    followCursor(machine);
    handleWaiting(machine, atUs);
    keys_.deliverRepeats(machine, atUs);
    pads_.advanceTo(machine, atUs);
    return atUs;
}

void WebHost::programComplained(std::string_view text)
{
    messages_.post(MessageSubject::Scores, std::string(text.substr(0, text.find_last_not_of("\n") + 1)), nowMs());
}

void WebHost::speakerChanged(uint64_t timeUs, const pc::SpeakerState& state)
{
    web_speaker(static_cast<double>(schedule_.dueNs(timeUs)) / 1e6, state.soundingHz());
}

std::optional<int> WebHost::sharedFilesLocked()
{
    web_lock_files();
    return 0;
}

int WebHost::sharedFilesReleased() { return web_release_files(); }

}  // namespace host::web
