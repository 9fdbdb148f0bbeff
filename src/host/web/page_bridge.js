// The web host's side of the page (see page_bridge.h): thin calls into the page's own script,
// page.js, which keeps the page's state as Module.page.
mergeInto(LibraryManager.library, {
  web_now_ms: function() {
    return performance.now();
  },

  web_sleep__deps: ['$Asyncify'],
  web_sleep: function(ms, wakeOnInput) {
    // Always through handleSleep: when the program is wound up again it calls this anew, and
    // that call must reach handleSleep whatever the page's state is by then.
    Asyncify.handleSleep(function(wakeUp) {
      Module['page'].sleep(ms, wakeOnInput !== 0, wakeUp);
    });
  },

  web_next_event: function(event, pcMs, take) {
    return Module['page'].nextEvent(HEAP32, HEAPF32, HEAPU8, event, pcMs, take);
  },

  web_motion_waiting: function() {
    return Module['page'].motionWaiting() ? 1 : 0;
  },

  web_input_read: function(pcMs, dueMs) {
    Module['page'].inputRead(pcMs, dueMs);
  },

  web_event_text: function(text, size) {
    return stringToUTF8(Module['page'].eventText(), text, size);
  },

  web_show_lines: function(middle, bottom) {
    Module['page'].showLines(UTF8ToString(middle), UTF8ToString(bottom));
  },

  web_present: function(pcMs, rgba, width, height, x, y, changedWidth, changedHeight) {
    Module['page'].present(pcMs, rgba ? HEAPU8 : null, rgba, width, height, x, y, changedWidth, changedHeight);
  },

  web_want_pointer_lock: function(want) {
    Module['page'].wantPointerLock(want !== 0);
  },

  web_key_wait: function(waiting) {
    Module['page'].keyWait(waiting !== 0);
  },

  web_speaker: function(atMs, hz) {
    Module['page'].speaker(atMs, hz);
  },

  web_save_screenshot: function() {
    Module['page'].saveScreenshot();
  },

  web_toggle_fullscreen: function() {
    Module['page'].toggleFullscreen();
  },

  web_apply_options: function(fullscreen, scale, mute) {
    Module['page'].applyOptions(fullscreen !== 0, scale, mute !== 0);
  },

  web_recording_started: function() {
    Module['page'].recordingStarted();
  },

  web_recording_ended: function(path, error) {
    Module['page'].recordingEnded(path ? UTF8ToString(path) : null, UTF8ToString(error));
  },

  web_scores_online: function(server, name, submit) {
    Module['page'].scoresOnline(UTF8ToString(server), UTF8ToString(name), submit !== 0);
  },

  web_submit_run: function(bytes, size) {
    Module['page'].submitRun(HEAPU8.slice(bytes, bytes + size));
  },

  web_score_answered: function(done) {
    Module['page'].scoreAnswered(done !== 0);
  },

  web_program_ended: function(status, text) {
    Module['page'].programEnded(status, UTF8ToString(text));
  },

  web_lock_files__deps: ['$Asyncify'],
  web_lock_files: function() {
    Asyncify.handleSleep(function(wakeUp) {
      Module['page'].lockFiles(function() { wakeUp(0); });
    });
  },

  web_release_files__deps: ['$Asyncify'],
  web_release_files: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      Module['page'].releaseFiles(function(kept) { wakeUp(kept ? 0 : {{{ cDefine('EIO') }}}); });
    });
  },
});
