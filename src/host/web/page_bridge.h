// What the page's JavaScript (page_bridge.js) gives the web host. Each function is the
// page's; the host calls them on the program's one thread, at its sync and idle points.
#pragma once

#include <cstdint>

namespace host::web {

// One event of the page, as page_bridge.js lays it out.
struct PageEvent {
    enum Kind : int32_t {
        KeyDown = 1,
        KeyUp = 2,
        PointerMotion = 3,
        ButtonDown = 4,
        ButtonUp = 5,
        LockChanged = 6,  // value: 1 locked, 0 released
        FocusLost = 7,
        // value: the finger; dx, dy: where it is, in CSS pixels; x, y, over: as the pointer's
        TouchStart = 8,
        TouchMove = 9,
        TouchEnd = 10,
        TouchLost = 11,    // the page lost every finger and its own buttons
        PauseButton = 12,  // the page's pause button: value 1 down, 0 up
        // value: the pad; flags: host::web::PadState's buttons; dx, dy: the left stick; x: the
        // right trigger
        PadChanged = 13,
        PadGone = 14,
        RecordButton = 15,
        Message = 16,  // value: a host::MessageSubject, by its place in the enum; the text from web_event_text
        Hidden = 17,   // value: 1 the page was hidden, 0 shown again
        // The online table answered the run the page sent it (web_submit_run): value, the HTTP
        // status (0: no answer came); the text, from web_event_text, the scores and ranks it
        // entered ("S R S R") after a 201, the reason it gave (or the browser's) otherwise
        ScoreAnswer = 18,
    };
    static constexpr int32_t kCtrl = 1;
    static constexpr int32_t kAlt = 2;
    static constexpr int32_t kRepeat = 4;

    int32_t kind = 0;
    int32_t value = 0;  // key: which physical key; button: 0 left, 1 right, 2 middle
    int32_t flags = 0;  // key: kCtrl | kAlt | kRepeat
    int32_t over = 0;   // pointer: 1 while over the picture
    float dx = 0.0f;    // pointer motion in CSS pixels
    float dy = 0.0f;
    float x = 0.0f;  // pointer position as fractions of the picture's width and height
    float y = 0.0f;
    char key[16] = {};  // key: KeyboardEvent.key in UTF-8
};
static_assert(sizeof(PageEvent) == 48);

// Which of the waiting events web_next_event takes.
enum class PageTake : int32_t {
    All = 0,
    Motions = 1,        // only PointerMotion and TouchMove
    AllButButtons = 2,  // every event up to a ButtonDown or ButtonUp, which stays waiting
};

}  // namespace host::web

extern "C" {
// Page time in milliseconds (performance.now()).
double web_now_ms();
// Sleeps `ms` milliseconds, returning to the browser meanwhile; with `wakeOnInput` returns
// early when an event arrives (at once if one is waiting).
void web_sleep(double ms, int wakeOnInput);
// Takes the oldest event into `event` at PC time `pcMs`; returns 0 when none is waiting, or
// when the oldest is not one that `take` (a host::web::PageTake) takes.
int web_next_event(host::web::PageEvent* event, double pcMs, int take);
// Whether the oldest event waiting is a PointerMotion or a TouchMove.
int web_motion_waiting();
// The program is about to read the mouse or the keyboard at PC time `pcMs`, due at page time
// `dueMs` (for the page's probe, which the benchmarks listen to).
void web_input_read(double pcMs, double dueMs);
// The text of the event taken last (a Message's), in UTF-8 into `text` of `size` bytes,
// cut to fit and ended with a 0; returns its length.
int web_event_text(char* text, int size);
// Shows the host's lines over the picture: `middle` (the pause) and `bottom` (the message
// line), each empty when there is none.
void web_show_lines(const char* middle, const char* bottom);
// A refresh of the display at PC time `pcMs`: shows `width` x `height` RGBA pixels, of which
// only the region at (`x`, `y`) of `changedWidth` x `changedHeight` changed, unless `rgba` is
// null because nothing did; and keeps the program's files in the browser's storage if they
// changed.
void web_present(double pcMs, const uint8_t* rgba, int width, int height, int x, int y, int changedWidth,
                 int changedHeight);
// Whether the page should hold the pointer lock.
void web_want_pointer_lock(int want);
// Whether the program waits for a key (pc::Machine::waitingForKey), so that a tap offers the
// phone's keyboard.
void web_key_wait(int waiting);
// The speaker sounds `hz` (0: silent) from page time `atMs` on.
void web_speaker(double atMs, double hz);
void web_save_screenshot();
void web_toggle_fullscreen();
// The page's options: full screen at the first click, the picture's scale (0: fit the
// page), the sound off.
void web_apply_options(int fullscreen, int scale, int mute);
// A recording of the run began; or it ended, written to the file at `path` (null when it could
// not be written, with `error`) for the page to hand to the player.
void web_recording_started();
void web_recording_ended(const char* path, const char* error);
// The online table at `server` is the page's: the page shows it and, with `submit`, sends it
// the runs its storage keeps under the name `name`. Never called without a server.
void web_scores_online(const char* server, const char* name, int submit);
// A run for the online table, `size` bytes of a finished recording: the page keeps it in the
// browser's storage and sends it when it may; the answer comes as a ScoreAnswer event.
void web_submit_run(const uint8_t* bytes, int size);
// What becomes of the run that was answered last: done with (1), or kept for the next start (0).
void web_score_answered(int done);
// The program ended with `status`, leaving `text` on its text screen.
void web_program_ended(int status, const char* text);
// The program is about to update the files that other tabs share: the page takes them for
// this tab in one transaction of the browser's storage, puts the stored ones in the
// program's directory and returns, leaving the transaction open while the program runs on
// without waiting. When there is no storage, it has told the player so.
void web_lock_files();
// The program has updated them: the page stores what it wrote in that same transaction and
// returns once the transaction has completed: 0, or an errno value when nothing was stored.
int web_release_files();
}
