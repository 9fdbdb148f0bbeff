// The page on a touch screen: the fingers on the picture and the area around it, the page's
// own thumb-sized buttons (pause, Esc, the phone's keyboard), and what the phone's keyboard
// types. The fingers go to the web host as they are (host::TouchModel reads them), so the
// page decides nothing about the game.
'use strict';

(function () {
  const page = window.tanglerooPage;
  const stage = document.getElementById('stage');
  const controls = document.getElementById('controls');
  const keys = document.getElementById('keys');
  const kTouchStart = 8, kTouchMove = 9, kTouchEnd = 10, kTouchLost = 11, kPauseButton = 12;
  const kKeyDown = 1, kKeyUp = 2;

  // A phone or a tablet lays the page out for the thumbs from the start; any other screen
  // does once it is touched, and goes back to the mouse's layout (and its pointer lock) when
  // a mouse is pressed.
  function useTouch() {
    document.body.classList.add('touch');
    document.body.classList.remove('pad');
  }
  const coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
  if (coarse) useTouch();
  window.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'mouse' && !coarse) document.body.classList.remove('touch');
  }, true);

  // A browser hands the page touchmove only at its next animation frame, two of the game's
  // frames on; pointerrawupdate comes as soon as the finger moves. A finger's pointer is known
  // by where it went down, which its touchstart tells as well.
  const kRawMotion = 'onpointerrawupdate' in window;
  const downAt = new Map();
  const fingerOf = new Map();
  window.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'touch') downAt.set(event.pointerId, [event.clientX, event.clientY]);
  }, true);
  const forget = (event) => {
    downAt.delete(event.pointerId);
    fingerOf.delete(event.pointerId);
  };
  window.addEventListener('pointerup', forget, true);
  window.addEventListener('pointercancel', forget, true);

  function follow(touch) {
    for (const [pointer, [x, y]] of downAt) {
      if (x === touch.clientX && y === touch.clientY && !fingerOf.has(pointer)) {
        fingerOf.set(pointer, touch.identifier);
        return;
      }
    }
  }
  const followed = (identifier) => [...fingerOf.values()].includes(identifier);

  function sendFinger(kind, identifier, event, timeStamp) {
    const at = page.pointAt(event);
    page.push({ kind, value: identifier, dx: event.clientX, dy: event.clientY, x: at.x, y: at.y, over: at.over, at: timeStamp });
  }

  if (kRawMotion) {
    window.addEventListener('pointerrawupdate', (event) => {
      const finger = fingerOf.get(event.pointerId);
      if (finger !== undefined) sendFinger(kTouchMove, finger, event, event.timeStamp);
    });
  }

  function fingers(kind) {
    return (event) => {
      if (controls.contains(event.target)) return;
      // The page neither scrolls, zooms nor makes mouse events of the fingers.
      event.preventDefault();
      if (kind === kTouchStart) {
        useTouch();
        page.startSound();
      }
      for (const touch of event.changedTouches) {
        if (kind === kTouchStart && kRawMotion) follow(touch);
        if (kind === kTouchMove && followed(touch.identifier)) continue;
        if (kind === kTouchEnd) {
          for (const [pointer, finger] of fingerOf) if (finger === touch.identifier) fingerOf.delete(pointer);
        }
        sendFinger(kind, touch.identifier, touch, event.timeStamp);
      }
    };
  }
  // While the program waits for a key, a tap offers the phone's keyboard (a phone shows it
  // only for a tap).
  let readsKeys = false;
  page.eachRun((Module) => {
    Module.page.keyWait = (waiting) => {
      readsKeys = waiting;
    };
  });
  stage.addEventListener('touchend', (event) => {
    if (readsKeys && !controls.contains(event.target) && document.activeElement !== keys) raiseKeyboard();
  });
  const active = { passive: false };
  stage.addEventListener('touchstart', fingers(kTouchStart), active);
  stage.addEventListener('touchmove', fingers(kTouchMove), active);
  stage.addEventListener('touchend', fingers(kTouchEnd), active);
  stage.addEventListener('touchcancel', fingers(kTouchEnd), active);
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) page.push({ kind: kTouchLost });
  });

  // A button held by a finger or the mouse: down while it is pressed, up however it ends.
  function holdable(button, down, up) {
    let held = false;
    const release = () => {
      if (!held) return;
      held = false;
      up();
    };
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      page.startSound();
      button.setPointerCapture(event.pointerId);
      held = true;
      down();
    });
    button.addEventListener('pointerup', release);
    button.addEventListener('pointercancel', release);
    button.addEventListener('lostpointercapture', release);
    button.addEventListener('contextmenu', (event) => event.preventDefault());
  }
  holdable(document.getElementById('pause'), () => page.push({ kind: kPauseButton, value: 1 }),
    () => page.push({ kind: kPauseButton, value: 0 }));
  const escapeKey = page.physicalKey('PageEscapeButton');
  holdable(document.getElementById('escape'), () => page.push({ kind: kKeyDown, value: escapeKey, key: 'Escape' }),
    () => page.push({ kind: kKeyUp, value: escapeKey }));

  // ---- The phone's keyboard ----
  // A focused input raises it; what it types goes to the PC as keys, one press a character.
  // While the driver shows its arrow (the menus and the options screen, which read numbers)
  // the keyboard is the numeric one; in a game (its end and the new high score's initials)
  // the one for text.
  const softKey = page.physicalKey('PageSoftKeyboard');
  let playing = false;

  function type(key) {
    page.push({ kind: kKeyDown, value: softKey, key });
    page.push({ kind: kKeyUp, value: softKey });
  }
  function raiseKeyboard() {
    keys.inputMode = playing ? 'text' : 'numeric';
    keys.focus();
  }
  document.getElementById('keyboard').addEventListener('click', () => {
    if (document.activeElement === keys) keys.blur();
    else raiseKeyboard();
  });
  const namedInputs = { insertLineBreak: 'Enter', insertParagraph: 'Enter', deleteContentBackward: 'Backspace' };
  keys.addEventListener('beforeinput', (event) => {
    const named = namedInputs[event.inputType];
    if (!named) return;
    event.preventDefault();
    type(named);
  });
  keys.addEventListener('input', () => {
    for (const character of keys.value) type(character === '\n' ? 'Enter' : character);
    keys.value = '';
  });
  keys.addEventListener('focus', () => document.body.classList.add('typing'));
  keys.addEventListener('blur', () => document.body.classList.remove('typing'));

  // The host asks for the pointer lock while a game runs, the one thing the page hears of
  // the game's state.
  page.eachRun((Module) => {
    const wantPointerLock = Module.page.wantPointerLock;
    Module.page.wantPointerLock = (want) => {
      playing = want;
      if (document.activeElement === keys) keys.inputMode = want ? 'text' : 'numeric';
      wantPointerLock(want);
    };
  });
})();
