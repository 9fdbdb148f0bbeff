// The page on a phone, in a real, headless Chromium with mobile emulation: the layout in both
// orientations, a game played with the fingers (through the DevTools protocol's touch events),
// recorded on the page and replayed by the headless program, the phone's keyboard, a game pad
// (a stand-in for navigator.getGamepads) and the page offline after one visit. What the game
// does with the input is proven by the headless host; these tests show that the page carries it.
//
//   node phone_suite.js --site build/web --modules build/web-tests/node_modules --program build/test/tangleroo
//        [--screenshots DIR]
//
// Exits 77 (skipped) when no site was configured, 1 when a test fails.
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { pathToFileURL } = require('url');
const browser = require('./browser');
const { kPatienceMs, check, pcTimePasses, until, waitFor } = require('./page_waits');

function option(name) {
  const at = process.argv.indexOf(name);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : '';
}

const site = option('--site');
const modules = option('--modules');
const program = option('--program') && path.resolve(option('--program'));
const screenshots = option('--screenshots');
if (!site || !modules || !program) {
  console.log('SKIPPED: the web build was not configured (TANGLEROO_WEB_SITE and TANGLEROO_WEB_TEST_MODULES; make test does)');
  process.exit(77);
}

const kPortrait = { width: 390, height: 844 };
const kLandscape = { width: 844, height: 390 };
const kPlay = [120, 188];
// The main menu's Options and the options screen's EXIT are at the same place.
const kOptions = [40, 188];
const kInvincible = [60, 52];
// The finger's pixels to mickeys by default (touch-sensitivity).
const kMickeysPerPixel = 1.2;

// Where the shooter's deep blue pixels are in the player area, on average, in the picture's
// pixels; null when there are none.
function shooterAt(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const top = 140;
    const pixels = canvas.getContext('2d').getImageData(0, top, canvas.width, canvas.height - top).data;
    let x = 0;
    let count = 0;
    for (let i = 0; i < pixels.length; i += 4) {
      const [r, g, b] = [pixels[i], pixels[i + 1], pixels[i + 2]];
      if (b === 255 && r === g && r >= 0x20 && r <= 0x65) {
        x += (i / 4) % canvas.width;
        count++;
      }
    }
    return count ? { x: x / count } : null;
  });
}

// A hash of the picture.
function pictureHash(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let hash = 2166136261;
    for (let i = 0; i < pixels.length; i++) hash = Math.imul(hash ^ pixels[i], 16777619);
    return hash >>> 0;
  });
}

// The options screen's Invincible value (column 34 of row 7; the title's pixels there at the
// menu), and whether the program shows its arrow, read at once as the page last presented
// them. The arrow is shown while a screen waits for a click. While it is hidden (a screen being
// drawn, the menu's reset of the mouse, which lasts until the clock's next tick) a finger
// steers as in a game, and a tap then clicks nothing.
function invincibleCell(page) {
  return page.evaluate(() => {
    const pixels = document.getElementById('screen').getContext('2d').getImageData(264, 48, 24, 8).data;
    let hash = 2166136261;
    const colours = new Set();
    for (let i = 0; i < pixels.length; i += 4) {
      colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
      hash = Math.imul(hash ^ pixels[i] ^ (pixels[i + 1] << 8) ^ (pixels[i + 2] << 16), 16777619);
    }
    // The page hides its own pointer over the picture where the program draws its arrow.
    const arrow = document.getElementById('stage').classList.contains('pointer-hidden');
    return { hash: hash >>> 0, colours: colours.size, arrow };
  });
}

// Waits until the program waits for a click on a screen that `shows` accepts (given its
// invincibleCell), taps (x, y) there, and returns that screen's cell.
async function tapWhenClickable(page, fingers, [x, y], what, shows = () => true) {
  const cell = await until(page, invincibleCell, (at) => at.arrow && shows(at), what);
  await tapPicture(page, fingers, x, y);
  return cell;
}

// Taps Play once the menu waits for it, and waits for the game.
async function play(page, fingers, what = 'the shooter') {
  await tapWhenClickable(page, fingers, kPlay, 'the menu');
  await until(page, shooterAt, (at) => at !== null, what);
}

// Makes the shooter one that creatures cannot kill (the options screen's Invincible), and
// starts a game. A life lost sends the shooter back to the middle and stands the game still
// through the death's tune, as the pause does: a game steered by a test across the field for
// seconds of play loses lives where the creatures happen to be, more of them the slower the
// machine sends the moves. Each tap waits for the screen it is meant for: one sent sooner is
// lost, or lands on the screen before (Options' EXIT and the menu's Options are at the same
// place), and the value's cell differs from the title's before the tap on it has set it.
async function playInvincible(page, fingers) {
  const menu = await tapWhenClickable(page, fingers, kOptions, 'the menu');
  const no = await tapWhenClickable(page, fingers, kInvincible, 'the options screen',
    (cell) => cell.colours > 1 && cell.hash !== menu.hash);
  await tapWhenClickable(page, fingers, kOptions, 'Invincible: Yes', (cell) => cell.colours > 1 && cell.hash !== no.hash);
  await tapWhenClickable(page, fingers, kPlay, 'the menu again', (cell) => cell.hash === menu.hash);
  await until(page, shooterAt, (at) => at !== null, 'the shooter');
}

function box(page, selector) {
  return page.locator(selector).boundingBox();
}

// Fingers on the screen, through the DevTools protocol as a touch screen sends them.
class Fingers {
  constructor(cdp) {
    this.cdp = cdp;
    this.down = new Map();
  }

  points() {
    return [...this.down].map(([id, [x, y]]) => ({ id, x, y }));
  }

  async land(id, x, y) {
    this.down.set(id, [x, y]);
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: this.points() });
  }

  async move(id, x, y) {
    this.down.set(id, [x, y]);
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: this.points() });
  }

  // A finger left out of the points that stay is lifted.
  async lift(id) {
    this.down.delete(id);
    const rest = this.points();
    await this.cdp.send('Input.dispatchTouchEvent', rest.length ? { type: 'touchMove', touchPoints: rest } : { type: 'touchEnd', touchPoints: [] });
  }

  async tap(x, y) {
    await this.land(9, x, y);
    await this.lift(9);
  }

  async tapElement(page, selector) {
    const at = await box(page, selector);
    await this.tap(at.x + at.width / 2, at.y + at.height / 2);
  }
}

async function phonePage(browserInstance, viewport, url, more = {}) {
  const context = await browserInstance.newContext({ viewport, isMobile: true, hasTouch: true, acceptDownloads: true, ...more });
  const page = await context.newPage();
  const fingers = new Fingers(await context.newCDPSession(page));
  if (url) {
    await page.goto(url);
    await browser.waitForTitle(page);
  }
  return { context, page, fingers };
}

async function tapPicture(page, fingers, x, y) {
  const at = await browser.picturePoint(page, x, y);
  await fingers.tap(at.x, at.y);
}

// Steers with one finger on the area below the picture until the shooter is at the wall on
// `side` (1 right, -1 left). A mushroom in the way or a creature may stop it: then it fires a
// while and tries again a row higher or lower. The finger sweeps at a pace in PC time, as a
// hand's would be, however long each move takes to reach the page: a sweep of so many moves
// would last seconds of play on a loaded machine.
async function steerToWall(page, fingers, side) {
  const below = await box(page, '#screen');
  const y = below.y + below.height + 60;
  const kSweepPx = 360;
  const kSweepMs = 1200;
  const pcNow = () => page.evaluate(() => Module.page.pcTimeMs());
  for (let attempt = 0; attempt < 8; attempt++) {
    const fromX = side > 0 ? 20 : 370;
    await fingers.land(1, fromX, y);
    const startMs = await pcNow();
    for (let swept = 0; swept < 1;) {
      await pcTimePasses(page, 1);
      swept = Math.min(1, ((await pcNow()) - startMs) / kSweepMs);
      await fingers.move(1, fromX + side * kSweepPx * swept, y + (attempt % 2 ? -12 : 12) * Math.min(1, swept * 8));
    }
    await pcTimePasses(page, 300);
    const at = await shooterAt(page);
    if (at && (side > 0 ? at.x >= 305 : at.x <= 10)) {
      await fingers.lift(1);
      return;
    }
    await fingers.land(2, 200, y + 40);
    await pcTimePasses(page, 500);
    await fingers.lift(2);
    await fingers.lift(1);
  }
  throw new Error(`the shooter did not reach the ${side > 0 ? 'right' : 'left'} wall`);
}

function run(args, cwd) {
  return childProcess.spawnSync(program, args, { cwd, encoding: 'utf8', timeout: kPatienceMs });
}

async function main() {
  const { chromium } = require(path.join(path.resolve(modules), 'playwright-core'));
  const executable = browser.findChromium();
  check(executable, 'no chromium on PATH (or in TANGLEROO_CHROMIUM)');
  const runningAsRoot = typeof process.getuid === 'function' && process.getuid() === 0;
  const chromiumInstance = await chromium.launch({ executablePath: executable, headless: true, chromiumSandbox: !runningAsRoot, args: browser.kFlags });
  const served = await browser.serve(site);
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tangleroo-phone-'));
  const results = [];
  const test = async (name, body) => {
    try {
      await body();
      results.push(true);
      console.log(`ok   ${name}`);
    } catch (error) {
      results.push(false);
      console.log(`FAIL ${name}: ${error.message.split('\n')[0]}`);
    }
  };

  try {
    await test('upright, the picture spans the top and the thumb-sized buttons sit below it; on its side it is full height', async () => {
      for (const viewport of [kPortrait, kLandscape]) {
        const { context, page } = await phonePage(chromiumInstance, viewport, served.url);
        const picture = await box(page, '#screen');
        const buttons = await Promise.all(['#pause', '#escape', '#keyboard', '#fullscreen', '#record', '#open'].map((id) => box(page, id)));
        for (const button of buttons) {
          check(button.width >= 44 && button.height >= 44, `a button of ${button.width} x ${button.height}`);
          const overlaps = button.x < picture.x + picture.width && button.x + button.width > picture.x &&
            button.y < picture.y + picture.height && button.y + button.height > picture.y;
          check(!overlaps, 'a button covers the picture');
        }
        if (viewport === kPortrait) {
          check(picture.y === 0 && picture.width === viewport.width, `the picture is at ${JSON.stringify(picture)}`);
        } else {
          check(Math.abs(picture.height - viewport.height) <= 1, `the picture is ${picture.height} high`);
        }
        const page_ = await page.evaluate(() => ({
          scrolls: document.scrollingElement.scrollHeight > innerHeight || document.scrollingElement.scrollWidth > innerWidth,
          touchAction: getComputedStyle(document.getElementById('stage')).touchAction,
          overscroll: getComputedStyle(document.body).overscrollBehaviorY,
        }));
        check(!page_.scrolls, 'the page scrolls');
        check(page_.touchAction === 'none' && page_.overscroll === 'none', `touch-action ${page_.touchAction}, overscroll ${page_.overscroll}`);
        if (screenshots) await page.screenshot({ path: path.join(screenshots, `phone-${viewport.width}x${viewport.height}.png`) });
        await context.close();
      }
    });

    await test('at a scale that is not whole the picture is shown sharp: blocks of whole display pixels that follow the frames', async () => {
      for (const [viewport, more] of [[kPortrait, { deviceScaleFactor: 3 }], [{ width: 1018, height: 768 }, {}]]) {
        const { context, page, fingers } = await phonePage(chromiumInstance, viewport, served.url, more);
        const size = `${viewport.width}x${viewport.height}`;
        // Each block of the sharp picture is one pixel of the frame, at least as large as the
        // frame's pixel is shown, and the sharp picture lies exactly over the frame.
        const sharpAsFrame = () => page.evaluate(() => {
          const frame = document.getElementById('screen');
          const sharp = document.getElementById('sharp');
          const ratio = window.devicePixelRatio;
          const box = frame.getBoundingClientRect(), over = sharp.getBoundingClientRect();
          const across = sharp.width / frame.width, down = sharp.height / frame.height;
          const shown = { across: (box.width * ratio) / frame.width, down: (box.height * ratio) / frame.height };
          const framePixels = frame.getContext('2d').getImageData(0, 0, frame.width, frame.height).data;
          const sharpPixels = sharp.getContext('2d').getImageData(0, 0, sharp.width, sharp.height).data;
          let differ = 0;
          for (let y = 0; y < frame.height; y++) {
            for (let x = 0; x < frame.width; x++) {
              const at = (y * frame.width + x) * 4;
              const block = ((y * down + (down >> 1)) * sharp.width + x * across + (across >> 1)) * 4;
              for (let c = 0; c < 3; c++) if (framePixels[at + c] !== sharpPixels[block + c]) differ++;
            }
          }
          return {
            hidden: sharp.hidden,
            over: over.x === box.x && over.y === box.y && over.width === box.width && over.height === box.height,
            blocks: Number.isInteger(across) && Number.isInteger(down) && across === Math.ceil(shown.across - 1e-3) &&
              down === Math.ceil(shown.down - 1e-3),
            whole: Number.isInteger(shown.across) && Number.isInteger(shown.down),
            differ,
          };
        });
        const first = await sharpAsFrame();
        check(!first.whole && !first.hidden, `at ${size} the sharp picture is ${JSON.stringify(first)}`);
        check(first.over && first.blocks && first.differ === 0, `at ${size} the sharp picture is ${JSON.stringify(first)}`);
        // A game's frames, each drawn over the last.
        await play(page, fingers);
        await pcTimePasses(page, 500);
        const later = await sharpAsFrame();
        check(later.differ === 0, `at ${size} the sharp picture did not follow the frame: ${JSON.stringify(later)}`);
        await context.close();
      }
    });

    let recording = '';
    await test('a touch game steers to both walls, fires, pauses and ends with Esc, and its recording replays headless with --verify', async () => {
      const { context, page, fingers } = await phonePage(chromiumInstance, kPortrait, served.url);
      await fingers.tapElement(page, '#record');
      await waitFor(page, 'the record button to be down', () => document.getElementById('record').getAttribute('aria-pressed') === 'true');
      // What the page hears from the program: its waits for a key, and how often the speaker
      // changed.
      await page.evaluate(() => {
        window.keyWaits = [];
        window.speakerChanges = 0;
        const { keyWait, speaker } = Module.page;
        Module.page.keyWait = (waiting) => {
          window.keyWaits.push(waiting);
          keyWait(waiting);
        };
        Module.page.speaker = (atMs, hz) => {
          window.speakerChanges += 1;
          speaker(atMs, hz);
        };
      });
      await playInvincible(page, fingers);
      check(await page.evaluate(() => document.getElementById('notice').hidden), 'a notice covers the picture');
      await steerToWall(page, fingers, 1);
      await steerToWall(page, fingers, -1);
      // A second finger fires while the first steers.
      const y = (await box(page, '#controls')).y - 40;
      await fingers.land(1, 100, y);
      await fingers.land(2, 300, y);
      for (let step = 0; step < 10; step++) {
        await fingers.move(1, 100 + 8 * step, y);
        await pcTimePasses(page, 60);
      }
      await fingers.lift(2);
      await fingers.lift(1);
      // Pause, a while, and on again; then Esc. The PC times say where to look in the dumps.
      const pcNow = () => page.evaluate(() => Module.page.pcTimeMs());
      // A tune (a new level's, an extra shooter's) takes a press made while it plays with it
      // and holds the picture still as the pause does, but the speaker changes all along: then
      // the game is paused once it runs again.
      const speakerChanges = () => page.evaluate(() => window.speakerChanges);
      let pausedMs = 0;
      for (let attempt = 0; attempt < 4 && !pausedMs; attempt++) {
        await until(page, shooterAt, (at) => at !== null, 'a life running');
        await fingers.tapElement(page, '#pause');
        const tappedMs = await pcNow();
        await pcTimePasses(page, 300);
        const still = await pictureHash(page);
        const sounded = await speakerChanges();
        await pcTimePasses(page, 300);
        if ((await pictureHash(page)) === still && (await speakerChanges()) === sounded) pausedMs = tappedMs;
      }
      check(pausedMs, 'the game did not pause');
      await pcTimePasses(page, 400);
      const goesOnMs = await pcNow();
      await fingers.tapElement(page, '#pause');
      await pcTimePasses(page, 1000);
      const playingMs = await pcNow();
      await fingers.tapElement(page, '#escape');
      const escapeMs = await pcNow();
      // The game's end waits for a key.
      await waitFor(page, 'the program to wait for a key after Esc', () => window.keyWaits.at(-1) === true);
      await pcTimePasses(page, 600);
      const download = page.waitForEvent('download');
      await fingers.tapElement(page, '#record');
      recording = path.join(scratch, (await download).suggestedFilename());
      await (await download).saveAs(recording);
      await context.close();

      fs.copyFileSync(path.join(path.dirname(program), 'tangl102.pic'), path.join(scratch, 'tangl102.pic'));
      const verified = run(['--headless', '--replay', recording, '--verify'], scratch);
      check(verified.status === 0, `--verify gave ${verified.status}: ${verified.stderr}`);
      const lines = [`replay ${recording}`];
      for (let i = 0; i < 900; i++) lines.push('wait 100', `dump dump-${i}.json`);
      fs.writeFileSync(path.join(scratch, 'watch.txt'), lines.join('\n') + '\n');
      const watched = run(['--headless', 'watch.txt'], scratch);
      check(watched.status === 0, `the replay gave ${watched.status}: ${watched.stderr}`);
      const dumps = [];
      for (let i = 0; fs.existsSync(path.join(scratch, `dump-${i}.json`)); i++) dumps.push(JSON.parse(fs.readFileSync(path.join(scratch, `dump-${i}.json`), 'utf8')));
      const between = (from, to) => dumps.filter((d) => d.ms > from && d.ms < to);
      const inGame = between(0, playingMs).filter((d) => d.game.lifeRunning);
      check(inGame.length > 10, `${inGame.length} of ${dumps.length} dumps in a game`);
      const xs = inGame.map((d) => d.game.shooterX);
      check(Math.max(...xs) >= 304 && Math.min(...xs) <= 8, `the shooter went from ${Math.min(...xs)} to ${Math.max(...xs)}`);
      check(inGame.some((d) => d.game.shotActive) && inGame.at(-1).game.score > 0, 'no shot hit');
      // The host's moments are a frame or two from the PC's, so the edges are left out.
      const paused = between(pausedMs + 200, goesOnMs - 100).map((d) => d.game.frames);
      check(paused.length >= 5 && paused.every((frames) => frames === paused[0]), `frames while paused: ${paused}`);
      // The game goes on 300 ms after the press that ends the pause.
      check(between(goesOnMs + 500, playingMs).every((d) => d.game.frames > paused[0]), 'the game did not go on');
      const ended = between(escapeMs + 300, Infinity);
      check(ended.length >= 5 && ended.every((d) => d.game.playersLeft === 0 && !d.game.lifeRunning),
        `Esc did not end the game: ${ended.map((d) => [d.ms, d.game.playersLeft, d.game.lifeRunning]).slice(0, 6)}`);
    });

    await test('a recording opened on the page plays there', async () => {
      check(recording, 'no recording was made');
      const { context, page } = await phonePage(chromiumInstance, kPortrait, served.url);
      const chooser = page.waitForEvent('filechooser');
      await page.locator('#open').click();
      await (await chooser).setFiles(recording);
      await page.waitForURL(/replay=/);
      await browser.waitForTitle(page);
      // The recorded game comes: its shooter appears with no input from the page.
      await until(page, shooterAt, (at) => at !== null, 'the recorded game');
      await page.keyboard.press('Escape');
      await waitFor(page, 'the recording to end', () => document.body.dataset.state === 'ended');
      await context.close();
    });

    await test('a new high score is entered with the phone\'s keyboard and survives a reload', async () => {
      const { context, page, fingers } = await phonePage(chromiumInstance, kPortrait, served.url);
      await play(page, fingers);
      const y = (await box(page, '#controls')).y - 40;
      await fingers.land(1, 100, y);
      await fingers.land(2, 300, y);
      for (let step = 0; step < 40; step++) {
        await fingers.move(1, 100 + (step % 10 < 5 ? 12 : -12) * (step % 5), y);
        await pcTimePasses(page, 60);
      }
      await fingers.lift(2);
      await fingers.lift(1);
      await fingers.tapElement(page, '#escape');
      // At the game's end the program waits for a key: a tap offers the keyboard for text.
      const keyboardUp = () => page.evaluate(() => document.activeElement.id === 'keys' && document.activeElement.inputMode === 'text');
      await until(page, async (p) => {
        if (!(await keyboardUp())) await fingers.tap(200, y);
        return keyboardUp();
      }, (up) => up, 'the keyboard');
      // What a phone's keyboard types comes as input, not as key presses.
      await page.keyboard.insertText(' ');
      await page.keyboard.insertText('ABC');
      await page.keyboard.press('Enter');
      await page.keyboard.press('Enter');
      await waitFor(page, 'ABC in the stored list', () => {
        try {
          return new TextDecoder('latin1').decode(Module.FS.readFile('/tangleroo/tangl.dat')).includes('ABC');
        } catch (error) {
          return false;
        }
      });
      await page.reload();
      await browser.waitForTitle(page);
      const stored = await page.evaluate(() => Array.from(Module.FS.readFile('/tangleroo/tangl.dat')));
      check(Buffer.from(stored).toString('latin1').includes('ABC'), 'the reloaded list has no ABC');
      await context.close();
    });

    await test('a game pad steers and fires, may come and go, and hides the touch buttons while in use', async () => {
      const { context, page } = await phonePage(chromiumInstance, kPortrait, null);
      await page.addInitScript(() => {
        window.pads = [];
        navigator.getGamepads = () => window.pads;
      });
      await page.goto(served.url);
      await browser.waitForTitle(page);
      const pad = (x, pressed) => ({ connected: true, mapping: 'standard', axes: [x, 0, 0, 0],
        buttons: Array.from({ length: 17 }, (_, i) => ({ pressed: i === 0 && pressed, value: i === 0 && pressed ? 1 : 0 })) });
      // A state stands until the page has read it at an animation frame.
      const plug = async (state) => {
        await page.evaluate((p) => {
          window.pads = p ? [p] : [];
          window.dispatchEvent(new Event(p ? 'gamepadconnected' : 'gamepaddisconnected'));
        }, state);
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
      };
      // The page watches for pads from the first key on. South presses Play as the left
      // button does, where the arrow is.
      await page.keyboard.press('Shift');
      const start = await browser.picturePoint(page, ...kPlay);
      await page.mouse.move(start.x, start.y);
      await plug(pad(0, false));
      await plug(pad(0, true));
      await plug(pad(0, false));
      await until(page, shooterAt, (at) => at !== null, 'the game the pad started');
      check(await page.evaluate(() => document.body.classList.contains('pad')), 'the touch buttons are still shown');
      check(!(await page.locator('#controls').isVisible()), 'the touch buttons are visible');
      // Firing, the stick half tilted moves the shooter slowly right; unplugged, the pad stops it.
      const before = await until(page, shooterAt, (at) => at !== null, 'the shooter');
      await plug(pad(0.6, true));
      await pcTimePasses(page, 600);
      await plug(null);
      await pcTimePasses(page, 300);
      const stopped = await shooterAt(page);
      await pcTimePasses(page, 500);
      const after = await shooterAt(page);
      check(before && stopped && stopped.x > before.x + 10, `the shooter went from ${before && before.x} to ${stopped && stopped.x}`);
      check(after && after.x === stopped.x, 'the shooter moved on with the pad gone');
      check(!(await page.evaluate(() => document.body.classList.contains('pad'))), 'the touch buttons stay hidden with no pad');
      await context.close();
    });

    await test('after one visit the page starts and plays with the network off; a local file needs no worker', async () => {
      const { context, page, fingers } = await phonePage(chromiumInstance, kPortrait, served.url);
      await page.evaluate(() => navigator.serviceWorker.ready);
      await context.setOffline(true);
      await page.reload();
      await browser.waitForTitle(page);
      await play(page, fingers, 'a game offline');
      await context.setOffline(false);
      await context.close();

      const local = await phonePage(chromiumInstance, kPortrait, pathToFileURL(path.join(path.resolve(site), 'index.html')).href);
      check(await local.page.evaluate(() => document.querySelector('link[rel=manifest]') === null), 'a local file asks for the manifest');
      await local.context.close();
    });

    await test('a new build replaces the old files at the next visit', async () => {
      const copy = path.join(scratch, 'site');
      fs.cpSync(site, copy, { recursive: true });
      const again = await browser.serve(copy);
      const { context, page } = await phonePage(chromiumInstance, kPortrait, again.url);
      await page.evaluate(() => navigator.serviceWorker.ready);
      // A new build: another page script, and so a worker with a cache of another name.
      fs.appendFileSync(path.join(copy, 'page.js'), '\nwindow.newBuild = true;\n');
      const worker = path.join(copy, 'page_worker.js');
      fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/tangleroo-[0-9a-f]+/, 'tangleroo-0123456789abcdef'));
      await page.reload();
      // The new worker takes over and deletes the old build's cache.
      await until(page, (p) => p.evaluate(() => caches.keys()), (names) => names.join() === 'tangleroo-0123456789abcdef', 'the new build\'s cache alone');
      await page.reload();
      await browser.waitForTitle(page);
      check(await page.evaluate(() => window.newBuild === true), 'the old page script came back');
      await context.close();
      again.close();
    });
  } finally {
    served.close();
    await chromiumInstance.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
  const passed = results.filter(Boolean).length;
  console.log(`${passed} passed, ${results.length - passed} failed`);
  return results.length - passed === 0 ? 0 : 1;
}

main().then((status) => process.exit(status), (error) => {
  console.log(`FAIL the suite could not run: ${error.message}`);
  console.log('0 passed, 1 failed');
  process.exit(1);
});
