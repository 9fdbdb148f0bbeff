// The page around the program: the canvas, the pointer lock, the keys, the speaker through
// WebAudio, the high-score list kept in the browser's storage, and the page's own buttons.
// The program (tangleroo.js) reaches it through Module.page; see page_bridge.js.
'use strict';

(function () {
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const notice = document.getElementById('notice');
  const messageLine = document.getElementById('message');
  const textScreen = document.getElementById('text');
  const muteButton = document.getElementById('mute');
  const context = canvas.getContext('2d', { alpha: false });
  const sharp = document.getElementById('sharp');
  const sharpContext = sharp.getContext('2d', { alpha: false });

  const kDirectory = '/tangleroo';
  const kScoreFile = 'tangl.dat';
  const kPictureFile = 'tangl102.pic';

  // ---- Events, in the layout of host::web::PageEvent ----
  const kKeyDown = 1, kKeyUp = 2, kMotion = 3, kButtonDown = 4, kButtonUp = 5, kLockChanged = 6, kFocusLost = 7;
  const kMessage = 16, kHidden = 17;
  // host::MessageSubject, by place.
  const kScreenshotLine = 0, kVolumeLine = 2, kFullScreenLine = 3;
  const kCtrl = 1, kAlt = 2, kRepeat = 4;
  const kEventBytes = 48, kKeyOffset = 32, kKeyBytes = 16;
  const queue = [];
  const physicalKeys = new Map();
  const encoder = new TextEncoder();
  let wake = null;

  // Each event keeps when the page was handed it, for the benchmarks: the program cannot act
  // on an event sooner.
  function push(event) {
    event.handed = performance.now();
    queue.push(event);
    if (wake) wake();
  }

  // A line for the host's message line (host/common/message_line.h), which shows it in turn.
  function say(subject, text) {
    push({ kind: kMessage, value: subject, text });
  }

  function physicalKey(code) {
    let id = physicalKeys.get(code);
    if (id === undefined) {
      id = physicalKeys.size + 1;
      physicalKeys.set(code, id);
    }
    return id;
  }

  // ---- The picture ----
  let image = null;
  let scale = 0;
  let titleMarked = false;

  // Every pixel of the picture takes the same whole number of the display's pixels across and
  // down, the rows 1.2 times as tall as the columns are wide as near as whole numbers go (a VGA
  // monitor showed 320 x 200 at 4:3), with bars where the stage's shape differs. Only a stage
  // too small for one display pixel a picture pixel scales the picture down.
  function fit() {
    const width = canvas.width;
    const columns = canvas.width, rows = canvas.height;
    const ratio = window.devicePixelRatio || 1;
    const roomX = stage.clientWidth * ratio, roomY = stage.clientHeight * ratio;
    const downFor = (across) => Math.max(1, Math.round(0.75 * columns * across / rows));
    let across = scale > 0 ? Math.round(scale * ratio * 320 / columns) : Math.floor(roomX / columns);
    while (across > 1 && (columns * across > roomX || rows * downFor(across) > roomY) && scale === 0) across -= 1;
    let cssWidth = columns * across / ratio, cssHeight = rows * downFor(across) / ratio;
    // A touch screen gives the picture the whole width (upright) or height (on its side), where
    // the thumbs leave it room, before whole pixels; sharpen() keeps its rows even there.
    if (across < 1 || touching() || (scale === 0 && (cssWidth > stage.clientWidth || cssHeight > stage.clientHeight))) {
      cssWidth = Math.min(stage.clientWidth, stage.clientHeight * 4 / 3);
      cssHeight = cssWidth * 3 / 4;
    }
    canvas.style.width = cssWidth + 'px';
    canvas.style.height = cssHeight + 'px';
    sharpen(cssWidth * ratio / columns, cssHeight * ratio / rows);
    sharp.style.width = canvas.style.width;
    sharp.style.height = canvas.style.height;
    return width;
  }

  // Where a picture pixel is not a whole number of display pixels (a touch screen's whole
  // width, a stage smaller than the picture), rows of one and rows of two display pixels would
  // alternate. There the picture is drawn over the canvas in blocks of whole display pixels at
  // least as large, blockAcross x blockDown, which the browser smooths down to the size shown:
  // every row and column keeps its share, with soft seams a display pixel wide, as the
  // window's scaler draws (host/sdl/sharp_scaler.h). Whole pixels stay the canvas's own.
  let blockAcross = 1, blockDown = 1;
  function sharpen(across, down) {
    const whole = (pixels) => pixels >= 1 && Math.abs(pixels - Math.round(pixels)) < 1e-3;
    sharp.hidden = whole(across) && whole(down);
    if (sharp.hidden) return;
    blockAcross = Math.max(1, Math.ceil(across - 1e-3));
    blockDown = Math.max(1, Math.ceil(down - 1e-3));
    const width = canvas.width * blockAcross, height = canvas.height * blockDown;
    if (sharp.width !== width || sharp.height !== height) {
      sharp.width = width;
      sharp.height = height;
    }
    sharpContext.imageSmoothingEnabled = false;
    sharpContext.drawImage(canvas, 0, 0, width, height);
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);

  function markTitle(pixels) {
    // The first picture with something on it in the graphics mode is the title.
    for (let i = 0; i < pixels.length; i += 4) {
      if (pixels[i] | pixels[i + 1] | pixels[i + 2]) {
        titleMarked = true;
        performance.mark('title-picture');
        return;
      }
    }
  }

  let pcMs = 0;

  // Only the rows that changed are copied, and only the region that changed is put, so the
  // browser redraws no more of the page than the game did.
  function present(pcTimeMs, heap, at, width, height, x, y, changedWidth, changedHeight) {
    pcMs = pcTimeMs;
    if (!heap) return;
    if (!image || image.width !== width || image.height !== height) {
      canvas.width = width;
      canvas.height = height;
      image = context.createImageData(width, height);
      fit();
    }
    const first = y * width * 4;
    const end = (y + changedHeight) * width * 4;
    image.data.set(heap.subarray(at + first, at + end), first);
    context.putImageData(image, 0, 0, x, y, changedWidth, changedHeight);
    if (!sharp.hidden) {
      sharpContext.drawImage(canvas, x, y, changedWidth, changedHeight, x * blockAcross, y * blockDown,
        changedWidth * blockAcross, changedHeight * blockDown);
    }
    if (!titleMarked && width === 320) markTitle(image.data);
  }

  // ---- The pointer ----
  let lockWanted = false;
  let locked = false;

  function pointAt(event) {
    const box = canvas.getBoundingClientRect();
    const x = (event.clientX - box.left) / box.width;
    const y = (event.clientY - box.top) / box.height;
    return { x, y, over: x >= 0 && x < 1 && y >= 0 && y < 1 };
  }

  function showNotice(text) {
    notice.textContent = text;
    notice.hidden = !text;
  }

  // A touch screen plays without the lock (page_touch.js), so it is not asked for there.
  const touching = () => document.body.classList.contains('touch');

  function takeLock() {
    if (touching()) return;
    const asked = canvas.requestPointerLock();
    if (asked && asked.catch) asked.catch(() => showNotice('Click the picture to play'));
  }

  function wantPointerLock(want) {
    followLock();
    lockWanted = want;
    stage.classList.toggle('pointer-hidden', !want || locked);
    if (want && !locked) takeLock();
    if (!want && locked) document.exitPointerLock();
    if (!want) showNotice('');
  }

  // The document takes or lets go of the lock before its pointerlockchange comes, and a click
  // or a motion can come between: each input first looks at the lock itself, so that the
  // program hears of a change before the input that followed it (a press before the grant
  // would be the click that takes the pointer back, and never fire).
  function followLock() {
    const now = document.pointerLockElement === canvas;
    if (now === locked) return;
    locked = now;
    // The browser grants a lock some time after it was asked for: a click that both asks for
    // it and answers the end of a game can take the program back to its menu first (or Esc at
    // the menu can end the program), which would then hold the pointer with its arrow hidden.
    // A lock no longer wanted is let go before the program hears of it.
    if (locked && !lockWanted) {
      document.exitPointerLock();
      return;
    }
    stage.classList.toggle('pointer-hidden', !lockWanted || locked);
    push({ kind: kLockChanged, value: locked ? 1 : 0 });
  }
  document.addEventListener('pointerlockchange', followLock);
  document.addEventListener('pointerlockerror', () => {
    if (lockWanted && !touching()) showNotice('Click the picture to play');
  });

  // A browser hands the page mousemove only at its next animation frame, after the game may
  // have begun a frame without it; pointerrawupdate comes as soon as the motion does.
  const kRawMotion = 'onpointerrawupdate' in window;
  document.addEventListener(kRawMotion ? 'pointerrawupdate' : 'mousemove', (event) => {
    if (kRawMotion && event.pointerType !== 'mouse') return;
    followLock();
    const at = pointAt(event);
    push({ kind: kMotion, dx: event.movementX, dy: event.movementY, x: at.x, y: at.y, over: at.over, at: event.timeStamp });
  });
  canvas.addEventListener('mousedown', (event) => {
    event.preventDefault();
    canvas.focus();
    startSound();
    if (fullscreenAtFirstClick) {
      fullscreenAtFirstClick = false;
      toggleFullscreen();
    }
    followLock();
    if (lockWanted && !locked) takeLock();
    const at = pointAt(event);
    push({ kind: kButtonDown, value: event.button === 2 ? 1 : event.button === 1 ? 2 : event.button, x: at.x, y: at.y, over: at.over });
  });
  document.addEventListener('mouseup', (event) => {
    followLock();
    const at = pointAt(event);
    push({ kind: kButtonUp, value: event.button === 2 ? 1 : event.button === 1 ? 2 : event.button, x: at.x, y: at.y, over: at.over });
  });
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  // ---- The keys ----
  // The browser keeps these for itself; every other key is the game's.
  function browsersKey(event) {
    return event.metaKey || event.key === 'F5' || (event.key === 'F11' && !event.altKey) ||
      (event.ctrlKey && /^[a-z]$/i.test(event.key) && 'rwtnlq'.includes(event.key.toLowerCase()));
  }

  window.addEventListener('keydown', (event) => {
    if (event.target instanceof HTMLButtonElement && (event.key === 'Enter' || event.key === ' ')) return;
    startSound();
    const flags = (event.ctrlKey ? kCtrl : 0) | (event.altKey ? kAlt : 0) | (event.repeat ? kRepeat : 0);
    push({ kind: kKeyDown, value: physicalKey(event.code), flags, key: event.key });
    if (!browsersKey(event)) event.preventDefault();
  });
  window.addEventListener('keyup', (event) => push({ kind: kKeyUp, value: physicalKey(event.code) }));
  window.addEventListener('blur', () => push({ kind: kFocusLost }));
  document.addEventListener('visibilitychange', () => push({ kind: kHidden, value: document.hidden ? 1 : 0 }));

  // ---- The host's lines over the picture ----
  let lastEventText = '';

  function eventText() {
    return lastEventText;
  }

  function showLines(middle, bottom) {
    showNotice(middle);
    messageLine.textContent = bottom;
    messageLine.hidden = !bottom;
  }

  // For the benchmarks: told of each input read of the program and of each event it takes.
  let probe = null;

  function inputRead(pcMs, dueMs) {
    if (probe) probe.read(pcMs, dueMs);
  }

  // The touch events' kinds are page_touch.js's.
  const kTouchMove = 9;
  const isMotion = (event) => event !== undefined && (event.kind === kMotion || event.kind === kTouchMove);

  function motionWaiting() {
    return isMotion(queue[0]);
  }

  // What the program takes, as host::web::PageTake: everything, only motions, or everything
  // up to a change of the mouse's buttons, which waits its turn in the queue.
  const kTakeMotions = 1, kTakeAllButButtons = 2;
  const isButton = (event) => event !== undefined && (event.kind === kButtonDown || event.kind === kButtonUp);

  function nextEvent(heap32, heapF32, heapU8, at, pcMs, take) {
    if (take === kTakeMotions && !isMotion(queue[0])) return 0;
    if (take === kTakeAllButButtons && isButton(queue[0])) return 0;
    const event = queue.shift();
    if (!event) return 0;
    if (probe) probe.taken(event, pcMs);
    lastEventText = event.text || '';
    const words = at >> 2;
    heap32[words] = event.kind;
    heap32[words + 1] = event.value || 0;
    heap32[words + 2] = event.flags || 0;
    heap32[words + 3] = event.over ? 1 : 0;
    heapF32[words + 4] = event.dx || 0;
    heapF32[words + 5] = event.dy || 0;
    heapF32[words + 6] = event.x || 0;
    heapF32[words + 7] = event.y || 0;
    const key = heapU8.subarray(at + kKeyOffset, at + kKeyOffset + kKeyBytes);
    key.fill(0);
    // A key name that does not fit is none the program knows.
    if (event.key && encoder.encode(event.key).length < kKeyBytes) encoder.encodeInto(event.key, key);
    return 1;
  }

  function sleep(ms, wakeOnInput, done) {
    if (wakeOnInput && queue.length > 0) {
      done();
      return;
    }
    let timer = 0;
    const finish = () => {
      clearTimeout(timer);
      wake = null;
      done();
    };
    timer = setTimeout(finish, ms);
    if (wakeOnInput) wake = finish;
  }

  // ---- The speaker ----
  // A square wave whose frequency and level change at the PC times the program set them,
  // scheduled a little ahead on the audio clock so that each tone keeps its length.
  const kLevel = 0.12;
  const kLeadS = 0.04;
  const kSilenceBeforeSuspendMs = 3000;
  let audio = null;
  let muted = false;
  let lastHz = 0;
  let suspendTimer = 0;

  function startSound() {
    if (!audio) {
      const AudioContextType = window.AudioContext || window.webkitAudioContext;
      if (!AudioContextType) return;
      const ctx = new AudioContextType({ latencyHint: 'interactive' });
      const oscillator = ctx.createOscillator();
      oscillator.type = 'square';
      const gain = ctx.createGain();
      gain.gain.value = 0;
      const master = ctx.createGain();
      master.gain.value = muted ? 0 : 1;
      oscillator.connect(gain).connect(master).connect(ctx.destination);
      oscillator.start();
      audio = { ctx, oscillator, gain, master, offsetS: null, lastS: 0 };
    }
    if (audio.ctx.state === 'suspended') audio.ctx.resume();
  }

  // Page milliseconds to audio seconds, kept steady so that short tones are not stretched.
  function audioTime(atMs) {
    const ctx = audio.ctx;
    const nowOffset = ctx.currentTime - performance.now() / 1000;
    if (audio.offsetS === null || Math.abs(nowOffset - audio.offsetS) > 0.03) audio.offsetS = nowOffset;
    const at = Math.max(atMs / 1000 + audio.offsetS + kLeadS, ctx.currentTime, audio.lastS);
    audio.lastS = at;
    return at;
  }

  function speaker(atMs, hz) {
    lastHz = hz;
    if (!audio) return;
    clearTimeout(suspendTimer);
    if (hz > 0 && audio.ctx.state === 'suspended') {
      audio.ctx.resume();
      audio.offsetS = null;
    }
    if (audio.ctx.state !== 'running') return;
    const at = audioTime(atMs);
    if (hz > 0) audio.oscillator.frequency.setValueAtTime(hz, at);
    audio.gain.gain.setValueAtTime(hz > 0 ? kLevel : 0, at);
    // A silent speaker needs no audio thread: the context sleeps until the next tone.
    if (hz === 0) {
      suspendTimer = setTimeout(() => {
        if (lastHz === 0 && audio.ctx.state === 'running') audio.ctx.suspend();
      }, kSilenceBeforeSuspendMs);
    }
  }

  function setMuted(mute) {
    muted = mute;
    muteButton.setAttribute('aria-pressed', String(mute));
    muteButton.textContent = mute ? 'Sound on' : 'Mute';
    if (audio) audio.master.gain.value = mute ? 0 : 1;
  }
  muteButton.addEventListener('click', () => {
    setMuted(!muted);
    say(kVolumeLine, muted ? 'Sound off' : 'Sound on');
  });

  // ---- Full screen and screenshots ----
  let fullscreenAtFirstClick = false;
  let screenshots = 0;

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
      return;
    }
    const asked = stage.requestFullscreen();
    // In full screen a browser can leave Esc to the page: then it reaches the game at once
    // (holding it down leaves full screen).
    asked.then(() => navigator.keyboard && navigator.keyboard.lock && navigator.keyboard.lock(['Escape']))
      .catch(() => say(kFullScreenLine, 'The browser did not give the page full screen'));
  }
  document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);

  function saveScreenshot() {
    canvas.toBlob((blob) => {
      if (!blob) return;
      screenshots += 1;
      const link = document.createElement('a');
      link.download = 'tangleroo-' + String(screenshots).padStart(4, '0') + '.png';
      say(kScreenshotLine, 'Screenshot saved as ' + link.download + ' in the downloads');
      link.href = URL.createObjectURL(blob);
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    }, 'image/png');
  }
  document.getElementById('screenshot').addEventListener('click', saveScreenshot);

  function applyOptions(fullscreen, pictureScale, mute) {
    fullscreenAtFirstClick = fullscreen;
    scale = pictureScale;
    fit();
    setMuted(mute);
  }

  // ---- The program's files ----
  // The high-score list lives in the browser's IndexedDB. The program updates it under a lock
  // (lockFiles, releaseFiles): the page then holds one read-write transaction, puts the stored
  // list in the program's directory for the program to read, place its new rows in and write
  // back, and stores what it wrote in that same transaction, so that two tabs saving at once
  // each keep the other's rows. The program hears that a save was kept only once its
  // transaction has completed; a failed write is tried again while no other tab has stored the
  // list since. The picture comes with the page and is not kept.
  const kWriteAttempts = 3;
  const storage = openStorage();
  let held = null;

  // What the player must know of the storage, in one line beside the picture.
  function tellStorage(text) {
    let line = document.getElementById('storage');
    if (!line) {
      line = document.createElement('p');
      line.id = 'storage';
      line.setAttribute('role', 'status');
      line.style.cssText = 'margin:0;padding:0.3em 0.6em;background:#311;color:#fcc';
      stage.after(line);
    }
    line.textContent = text;
    line.hidden = !text;
  }

  function describe(error) {
    return error ? (error.name || 'Error') + (error.message ? ': ' + error.message : '') : 'unknown error';
  }

  function openStorage() {
    return new Promise((resolve) => {
      const unavailable = (error) => {
        tellStorage(`The high-score list cannot be kept in this browser (${describe(error)}); new scores last until the page is closed.`);
        resolve(null);
      };
      let request;
      try {
        request = indexedDB.open('tangleroo', 1);
      } catch (error) {
        unavailable(error);
        return;
      }
      request.onupgradeneeded = () => request.result.createObjectStore('files');
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => unavailable(request.error);
      request.onblocked = () => unavailable(new DOMException('another tab holds an older version open', 'VersionError'));
    });
  }

  function sameBytes(a, b) {
    if (!a || !b) return a === b;
    if (a.length !== b.length) return false;
    for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
    return true;
  }

  function scoresPath() {
    return kDirectory + '/' + kScoreFile;
  }

  // Calls `locked` while `transaction` is active, with the list stored now.
  function readStored(transaction, locked, failed) {
    const request = transaction.objectStore('files').get(kScoreFile);
    request.onsuccess = () => locked(request.result || null);
    request.onerror = () => failed(request.error);
  }

  function lockFiles(done) {
    storage.then((db) => {
      if (!db) return done();
      let transaction;
      try {
        transaction = db.transaction('files', 'readwrite');
      } catch (error) {
        tellStorage(`The high-score list cannot be read from this browser (${describe(error)}).`);
        return done();
      }
      readStored(transaction, (stored) => {
        if (stored) Module.FS.writeFile(scoresPath(), stored);
        held = { db, transaction, stored };
        // The program reads, places and writes before this returns, while the transaction
        // is still active, and then lets go.
        done();
      }, (error) => {
        tellStorage(`The high-score list cannot be read from this browser (${describe(error)}).`);
        done();
      });
    });
  }

  function releaseFiles(done) {
    const hold = held;
    held = null;
    if (!hold) return done(false);
    let scores = null;
    try {
      scores = Module.FS.readFile(scoresPath());
    } catch (error) {
      return done(true);
    }
    store(hold, scores, kWriteAttempts, done);
  }

  function store(hold, scores, attempts, done) {
    const { db, transaction, stored } = hold;
    transaction.oncomplete = () => {
      tellStorage('');
      done(true);
    };
    transaction.onabort = () => {
      const why = describe(transaction.error || new DOMException('the write was aborted', 'AbortError'));
      const giveUp = (reason) => {
        tellStorage(`The new score could not be stored in this browser (${reason}); it lasts until the page is closed.`);
        done(false);
      };
      if (attempts <= 1) return giveUp(why);
      let again;
      try {
        again = db.transaction('files', 'readwrite');
      } catch (error) {
        return giveUp(describe(error));
      }
      // Stored again only over the list it was placed into: another tab's rows are never lost.
      readStored(again, (now) => {
        if (!sameBytes(now, stored)) {
          again.onabort = () => giveUp('another tab stored the list meanwhile');
          again.abort();
          return;
        }
        store({ db, transaction: again, stored }, scores, attempts - 1, done);
      }, (error) => giveUp(describe(error)));
    };
    try {
      transaction.objectStore('files').put(scores, kScoreFile);
    } catch (error) {
      transaction.abort();
    }
  }

  function decodeHex(text) {
    const bytes = new Uint8Array(text.length >> 1);
    const digit = (c) => (c <= 57 ? c - 48 : c - 87);
    for (let i = 0; i < bytes.length; i++) bytes[i] = (digit(text.charCodeAt(2 * i)) << 4) | digit(text.charCodeAt(2 * i + 1));
    return bytes;
  }

  // The program's WebAssembly, which tangleroo.js brings as hex: decoded once, for every run.
  let programBinary = null;
  function wasmBinary() {
    if (!programBinary && typeof window.tanglerooWasm === 'string') {
      programBinary = decodeHex(window.tanglerooWasm);
      window.tanglerooWasm = null;
    }
    return programBinary;
  }

  function setUpFiles() {
    const FS = Module.FS;
    FS.mkdir(kDirectory);
    FS.chdir(kDirectory);
    if (typeof window.tanglerooPicture === 'string') FS.writeFile(kPictureFile, decodeHex(window.tanglerooPicture));
  }

  // Where the program looked for the picture it could not open, under the game's own words;
  // empty when the picture came with the page.
  function missingPictureLine() {
    if (typeof window.tanglerooPicture === 'string') return '';
    const script = document.querySelector('script[src$="tangl102.js"]');
    return `tangleroo: ${kPictureFile} is not among the page's files (${kDirectory}): it comes with ` +
      `${script ? script.src : 'tangl102.js'}, which did not load\n`;
  }

  function programEnded(status, text) {
    if (locked) document.exitPointerLock();
    lockWanted = false;
    showLines('', '');
    const looked = status !== 0 ? missingPictureLine() : '';
    textScreen.textContent = text + (looked && text && !text.endsWith('\n') ? '\n' : '') + looked;
    textScreen.hidden = textScreen.textContent.length === 0;
    document.body.dataset.status = String(status);
    document.body.dataset.state = 'ended';
    playAgainButton.hidden = false;
    if (audio) audio.gain.gain.value = 0;
    fit();
  }

  // A new run of the program in a new instance of it, with the page and its sound as they are:
  // the ended one keeps nothing the new one needs.
  const playAgainButton = document.getElementById('play-again');
  function playAgain() {
    playAgainButton.hidden = true;
    textScreen.hidden = true;
    queue.length = 0;
    image = null;
    titleMarked = false;
    held = null;
    delete document.body.dataset.status;
    document.body.dataset.state = 'loading';
    start();
    fit();
  }
  playAgainButton.addEventListener('click', playAgain);

  // The page's query is the program's command line: ?scale=3&mute is --scale 3 --mute.
  const args = [];
  for (const [name, value] of new URLSearchParams(location.search)) {
    args.push('--' + name);
    if (value !== '') args.push(value);
  }

  function makeModule() {
    return {
      arguments: args.slice(),
      wasmBinary: wasmBinary(),
      preRun: [setUpFiles],
      onRuntimeInitialized: () => { document.body.dataset.state = 'running'; },
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      page: {
        sleep, inputRead, motionWaiting, nextEvent, eventText, present, wantPointerLock, speaker, saveScreenshot, toggleFullscreen,
        applyOptions, programEnded, showLines, lockFiles, releaseFiles,
        // For the tests and benchmarks: how far PC time has come, which follows real time.
        pcTimeMs: () => pcMs,
        listen: (listener) => { probe = listener; },
      },
    };
  }
  // The page's state for the run under way, as Module: the tests and benchmarks read it there.
  // The page's other scripts add their part to each run's Module through eachRun; a part that
  // must first fetch something gives a promise, and the run starts once each is kept (or ends
  // at once with the reason one was broken).
  const eachRun = [];
  function start() {
    const module = makeModule();
    const ready = eachRun.map((add) => add(module));
    window.Module = module;
    Promise.all(ready).then(() => window.Tangleroo(module), (error) => programEnded(2, 'tangleroo: ' + error.message + '\n'));
  }
  // The program's script comes after this one.
  document.addEventListener('DOMContentLoaded', start);
  fit();
  // For the page's other scripts (page_touch.js, page_pad.js, page_record.js, page_scores.js).
  window.tanglerooPage = { push, say, pointAt, physicalKey, startSound, showNotice, storage, describe, fit,
    eachRun: (add) => eachRun.push(add) };
})();
