// The browser's game pads (the Gamepad API): each pad's state, read at the page's animation
// frames while a pad is there, goes to the web host whenever it changed; the host maps it as
// the window does (host/common/pad_mapping.h). While a pad is in use the page's touch buttons
// are hidden. A browser that watches for pads polls the devices all the while, which would
// cost an idle page more than the game does, so the page begins to watch at the player's first
// key, click or touch.
'use strict';

(function () {
  const page = window.tanglerooPage;
  const kPadChanged = 13, kPadGone = 14;
  const kPads = 4;
  // The standard layout's buttons, as host::web::PadState's bits.
  const kButtonBits = [[0, 1], [1, 2], [8, 4], [12, 8], [13, 16], [14, 32], [15, 64]];
  const kRightTrigger = 7;
  const kFirstInputs = ['keydown', 'pointerdown', 'touchstart'];
  const last = new Array(kPads).fill(null);
  let polling = false;
  let watching = false;

  function pressed(pad, index) {
    const button = pad.buttons[index];
    return button !== undefined && (button.pressed || button.value > 0.5);
  }

  function stateOf(pad) {
    let buttons = 0;
    for (const [index, bit] of kButtonBits) if (pressed(pad, index)) buttons |= bit;
    const trigger = pad.buttons[kRightTrigger];
    return {
      buttons,
      x: pad.axes[0] || 0,
      y: pad.axes[1] || 0,
      trigger: trigger ? trigger.value : 0,
    };
  }

  function same(a, b) {
    return a.buttons === b.buttons && a.x === b.x && a.y === b.y && a.trigger === b.trigger;
  }

  function poll() {
    const pads = navigator.getGamepads ? navigator.getGamepads() : [];
    let present = 0;
    for (let index = 0; index < kPads; index++) {
      const pad = pads[index];
      if (!pad || !pad.connected) {
        if (last[index]) page.push({ kind: kPadGone, value: index });
        last[index] = null;
        continue;
      }
      present++;
      const state = stateOf(pad);
      if (last[index] && same(last[index], state)) continue;
      if (last[index]) document.body.classList.add('pad');
      last[index] = state;
      page.push({ kind: kPadChanged, value: index, flags: state.buttons, dx: state.x, dy: state.y, x: state.trigger });
    }
    polling = present > 0;
    if (polling) requestAnimationFrame(poll);
    else document.body.classList.remove('pad');
  }

  function startPolling() {
    if (polling) return;
    polling = true;
    requestAnimationFrame(poll);
  }
  // A hidden page reads no pads, so none may go on holding what it held: they count again as
  // they are once the page is back.
  document.addEventListener('visibilitychange', () => {
    if (!document.hidden) {
      if (watching) startPolling();
      return;
    }
    for (let index = 0; index < kPads; index++) {
      if (last[index]) page.push({ kind: kPadGone, value: index });
      last[index] = null;
    }
  });

  function watch() {
    watching = true;
    for (const type of kFirstInputs) window.removeEventListener(type, watch, true);
    window.addEventListener('gamepadconnected', startPolling);
    window.addEventListener('gamepaddisconnected', startPolling);
    startPolling();
  }
  for (const type of kFirstInputs) window.addEventListener(type, watch, true);
})();
