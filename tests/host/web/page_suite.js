// The page in a real, headless Chromium: the web host's own work (the picture, the pointer,
// real time, the speaker, the browser's storage, the end of the program, the online table).
// What the game does is proven by the headless host; these tests only show that the page
// carries it. The online table's tests run a real tangleroo-scores on 127.0.0.1.
//
//   node page_suite.js --site build/web --modules build/web-tests/node_modules
//       [--scores build/test/tangleroo-scores --program build/test/tangleroo --picture build/test/tangl102.pic]
//
// Exits 77 (skipped) when no site was configured, 1 when a test fails.
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { pathToFileURL } = require('url');
const browser = require('./browser');
const { check, pcTimePasses, until, waitFor } = require('./page_waits');

function option(name) {
  const at = process.argv.indexOf(name);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : '';
}

const site = option('--site');
const modules = option('--modules');
if (!site || !modules) {
  console.log('SKIPPED: the web build was not configured (TANGLEROO_WEB_SITE and TANGLEROO_WEB_TEST_MODULES; make test does)');
  process.exit(77);
}

const scoresProgram = option('--scores');
const checkingProgram = option('--program');
const titlePicture = option('--picture');

const kPlay = [120, 188];
const kHighScores = [200, 188];
// PC time follows real time; the game runs five frames a BIOS tick.
const kFramesPerPcSecond = (5 * 1193182) / 65536;

// Taps what the page sends to the speakers: the loudest sample so far.
function listenToSpeakers() {
  window.soundPeak = 0;
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    if (target instanceof AudioDestinationNode) {
      const tap = target.context.createScriptProcessor(1024, 1, 1);
      tap.onaudioprocess = (event) => {
        for (const sample of event.inputBuffer.getChannelData(0)) window.soundPeak = Math.max(window.soundPeak, Math.abs(sample));
      };
      connect.call(this, tap);
      connect.call(tap, target);
    }
    return connect.call(this, target, ...rest);
  };
}

// Where the shooter's deep blue pixels (mushrooms have only pale ones) are in the player
// area, on average; null when there are none.
function shooterAt(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const top = 140;
    const pixels = canvas.getContext('2d').getImageData(0, top, canvas.width, canvas.height - top).data;
    let x = 0;
    let y = 0;
    let count = 0;
    for (let i = 0; i < pixels.length; i += 4) {
      const [r, g, b] = [pixels[i], pixels[i + 1], pixels[i + 2]];
      if (b === 255 && r === g && r >= 0x20 && r <= 0x65) {
        x += (i / 4) % canvas.width;
        y += top + Math.floor(i / 4 / canvas.width);
        count++;
      }
    }
    return count ? { x: x / count, y: y / count } : null;
  });
}

// A hash of the picture above its bottom line, where a text cursor may blink.
function pictureHash(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height - 16).data;
    let hash = 2166136261;
    for (let i = 0; i < pixels.length; i++) hash = Math.imul(hash ^ pixels[i], 16777619);
    return `${canvas.width}x${canvas.height}:${hash >>> 0}`;
  });
}

// A hash of the picture's rows from `top` to `bottom` (all of them when not given).
function regionHash(page, top = 0, bottom = null) {
  return page.evaluate(([from, to]) => {
    const canvas = document.getElementById('screen');
    const pixels = canvas.getContext('2d').getImageData(0, from, canvas.width, (to ?? canvas.height) - from).data;
    let hash = 2166136261;
    for (let i = 0; i < pixels.length; i++) hash = Math.imul(hash ^ pixels[i], 16777619);
    return hash >>> 0;
  }, [top, bottom]);
}

function ended(page) {
  return waitFor(page, 'the program to end', () => document.body.dataset.state === 'ended');
}

// Whether each pixel of the picture takes whole display pixels, the same number for every
// column and for every row, and the picture lies inside the stage.
function evenPixels(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const box = canvas.getBoundingClientRect();
    const stage = document.getElementById('stage').getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    const across = (box.width * ratio) / canvas.width;
    const down = (box.height * ratio) / canvas.height;
    const whole = (value) => value >= 1 && Math.abs(value - Math.round(value)) < 1e-6;
    const inside = box.left >= stage.left - 0.5 && box.right <= stage.right + 0.5 && box.top >= stage.top - 0.5 &&
      box.bottom <= stage.bottom + 0.5;
    // Where the pixels are whole the canvas shows them itself, with no sharpened copy over it.
    const own = document.getElementById('sharp').hidden;
    return { even: whole(across) && whole(down) && own, inside, across, down, own };
  });
}

function frame(page) {
  return page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => resolve()))));
}

// Pretends that the browser hid the page or showed it again.
function setHidden(page, hidden) {
  return page.evaluate((value) => {
    Object.defineProperty(document, 'hidden', { value, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// Waits until the program shows its arrow (the menu) with the pointer free: the page then
// hides its own pointer over the picture and holds no lock. A game at its end wants the lock
// as it did in play, whether it has the lock or not.
function arrowShown(page, what) {
  return waitFor(page, what, () => document.getElementById('stage').classList.contains('pointer-hidden') &&
    document.pointerLockElement === null);
}

function pointerLocked(page, locked) {
  return waitFor(page, locked ? 'the pointer lock' : 'the pointer lock to go', (wanted) => (document.pointerLockElement !== null) === wanted, locked);
}

// The names of the list the page stores, read straight from the browser's storage, best
// first; none when nothing is stored.
function storedNames(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('tangleroo', 1);
    open.onerror = () => reject(open.error);
    open.onupgradeneeded = () => open.result.createObjectStore('files');
    open.onsuccess = () => {
      const get = open.result.transaction('files').objectStore('files').get('tangl.dat');
      get.onsuccess = () => {
        open.result.close();
        const names = [];
        for (let row = 0; get.result && row < 20; row++) {
          names.push(String.fromCharCode(...get.result.subarray(4 * row, 4 * row + 3)));
        }
        resolve(names);
      };
      get.onerror = () => reject(get.error);
    };
  }));
}

// Sweeps while firing (the button held) so the game in progress scores, ends it, and enters
// the list as `initials`. The keys wait in the keyboard's buffer until the program reads
// them, in order; the menu, the one screen that shows the arrow, lets the pointer go when it
// comes back. A shot still in flight when a game ends flies on in the next game, where it
// would score, so the last shot has landed before the game ends (it crosses the field in a
// third of a second).
async function scoreAndEnter(page, initials) {
  const middle = await browser.picturePoint(page, 160, 100);
  for (let step = 0; step < 30; step++) {
    await page.mouse.move(middle.x + (step % 10 < 5 ? -60 : 60), middle.y);
    await pcTimePasses(page, 60);
  }
  await page.mouse.up();
  await pcTimePasses(page, 500);
  await page.keyboard.press('Escape');
  await page.keyboard.press('Space');
  await page.keyboard.type(initials);
  await page.keyboard.press('Enter');
  await page.keyboard.press('Enter');
  await page.keyboard.press('Escape');
  await pointerLocked(page, false);
}

// tangleroo-scores over SQLite in `directory`, on 127.0.0.1 at `port` (0: one the system picks),
// taking the page at `origin`; resolves once it listens.
function startScores(directory, origin, port = 0) {
  const child = spawn(scoresProgram, ['--listen', `127.0.0.1:${port}`, '--database', `sqlite:${path.join(directory, 'scores.db')}`,
    '--program', checkingProgram, '--picture', titlePicture, '--checks', '2', '--origin', origin],
  { stdio: ['ignore', 'pipe', 'pipe'] });
  return new Promise((resolve, reject) => {
    let output = '';
    const take = (chunk) => {
      output += chunk;
      const listening = output.match(/listening on 127\.0\.0\.1:(\d+)/);
      if (!listening) return;
      child.stdout.removeAllListeners('data');
      const stopped = new Promise((done) => child.once('exit', done));
      resolve({
        port: Number(listening[1]),
        url: `http://127.0.0.1:${listening[1]}`,
        stop: () => {
          child.kill('SIGTERM');
          return stopped;
        },
      });
    };
    child.stdout.on('data', take);
    child.stderr.on('data', (chunk) => { output += chunk; });
    child.once('exit', (code) => reject(new Error(`tangleroo-scores ended with ${code}: ${output}`)));
  });
}

async function getJson(url) {
  const response = await fetch(url);
  return { status: response.status, body: await response.json() };
}

// Each text the message line shows, kept in window.messagesSeen from the page's start.
function watchMessages() {
  window.messagesSeen = [];
  document.addEventListener('DOMContentLoaded', () => {
    const line = document.getElementById('message');
    new MutationObserver(() => {
      if (line.textContent) window.messagesSeen.push(line.textContent);
    }).observe(line, { childList: true, characterData: true, subtree: true });
  });
}

// The first text the message line showed that matches `pattern` (its source), as its groups.
async function messageSeen(page, pattern) {
  const handle = await waitFor(page, `a message like ${pattern}`, (source) => {
    for (const text of window.messagesSeen) {
      const found = text.match(new RegExp(source));
      if (found) return found.slice();
    }
    return null;
  }, pattern.source);
  return handle.jsonValue();
}

// The score of the row named `name` in the high-score list the page stored.
function storedScore(page, name) {
  return page.evaluate((wanted) => new Promise((resolve, reject) => {
    const open = indexedDB.open('tangleroo', 1);
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const get = open.result.transaction('files').objectStore('files').get('tangl.dat');
      get.onsuccess = () => {
        open.result.close();
        const view = new DataView(get.result.buffer, get.result.byteOffset);
        for (let row = 0; row < 20; row++) {
          if (String.fromCharCode(...get.result.subarray(4 * row, 4 * row + 3)) === wanted) resolve(view.getUint32(80 + 4 * row, true));
        }
        resolve(null);
      };
      get.onerror = () => reject(get.error);
    };
  }), name);
}

// The keys of the runs that wait in the page's storage for the online table.
function queuedRuns(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('tangleroo', 1);
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const keys = open.result.transaction('files').objectStore('files').getAllKeys(IDBKeyRange.bound('submissions/', 'submissions/\uffff'));
      keys.onsuccess = () => {
        open.result.close();
        resolve(keys.result);
      };
      keys.onerror = () => reject(keys.error);
    };
  }));
}

// The online table's rows beside the picture.
function tableRows(page) {
  return page.evaluate(() => [...document.querySelectorAll('#online-rows a')].map((row) => ({
    rank: row.querySelector('.rank').textContent,
    name: row.querySelector('.name').textContent,
    score: row.querySelector('.score').textContent,
  })));
}

// The online table: games played on a page of a fresh address (so a fresh storage), sent to a
// real tangleroo-scores that checks them with the program.
async function onlineTable(session, test, share) {
  const directory = fs.mkdtempSync(path.join(os.tmpdir(), 'tangleroo-page-scores-'));
  const served = await browser.serve(site);
  const origin = served.url.replace(/\/$/, '');
  let scores = null;
  let tab = null;
  const entered = {};
  try {
    scores = await startScores(directory, origin);
    const address = `${served.url}?scores-server=${encodeURIComponent(scores.url)}&scores-name=WEB`;
    tab = await session.context.newPage();
    await tab.addInitScript(watchMessages);
    await tab.goto(address);
    await browser.waitForTitle(tab);
    share(tab);

    await test('a game played on the page is entered online with the score it showed, and the table beside the picture shows it', async () => {
      await browser.clickPicture(tab, ...kPlay);
      await pointerLocked(tab, true);
      await tab.mouse.down();
      await scoreAndEnter(tab, 'ONE');
      const [, score, rank] = await messageSeen(tab, /^the online table took a score of (\d+) at rank (\d+)$/);
      const shown = await storedScore(tab, 'ONE');
      check(Number(score) === shown && shown > 0, `the table took ${score}, the game showed ${shown}`);
      check(rank === '1', `rank ${rank}`);
      entered.one = score;
      await until(tab, tableRows, (rows) => rows.some((row) => row.name === 'WEB' && row.score === score), 'the row in the table');
      const table = await getJson(`${scores.url}/api/table?offset=0&limit=20`);
      check(table.body.total === 1 && table.body.entries[0].score === shown, `the server's table: ${JSON.stringify(table.body)}`);
      check((await queuedRuns(tab)).length === 0, 'the run is still kept');
    });

    await test('the online table never covers the picture, and upright it goes below it', async () => {
      const first = tab.viewportSize();
      for (const size of [first, { width: 1280, height: 720 }, { width: 1018, height: 700 }, { width: 390, height: 844 },
        { width: 700, height: 1000 }]) {
        await tab.setViewportSize(size);
        await frame(tab);
        const where = `at ${size.width}x${size.height}`;
        const fitted = await evenPixels(tab);
        check(fitted.even && fitted.inside, `${where} the picture is ${JSON.stringify(fitted)}`);
        const boxes = await tab.evaluate(() => [document.getElementById('screen'), document.getElementById('online')]
          .map((element) => element.getBoundingClientRect().toJSON()));
        const [picture, table] = boxes;
        const apart = table.left >= picture.right - 0.5 || table.top >= picture.bottom - 0.5;
        check(apart, `${where} the table ${JSON.stringify(table)} covers the picture ${JSON.stringify(picture)}`);
        check(table.right <= size.width + 0.5 && table.bottom <= size.height + 0.5 && table.height > 40, `${where} the table is out of view`);
        if (size.height > size.width) check(table.top >= picture.bottom - 0.5, `${where} the table is not below the picture`);
      }
      await tab.setViewportSize(first);
      await frame(tab);
    });

    await test('a run that finds the server down waits in the page\'s storage and is entered at the next start', async () => {
      await scores.stop();
      await browser.clickPicture(tab, ...kPlay);
      await pointerLocked(tab, true);
      await tab.mouse.down();
      await scoreAndEnter(tab, 'TWO');
      await messageSeen(tab, /^the online table at http:\/\/127\.0\.0\.1:\d+ cannot be reached \(.+\); the run waits for the next start$/);
      check((await queuedRuns(tab)).length === 1, 'the run is not kept');
      scores = await startScores(directory, origin, scores.port);
      await tab.reload();
      await browser.waitForTitle(tab);
      const [, score, rank] = await messageSeen(tab, /^the online table took a score of (\d+) at rank (\d+)$/);
      check(Number(score) === (await storedScore(tab, 'TWO')), `the table took ${score}`);
      check(Number(rank) === (Number(score) > Number(entered.one) ? 1 : 2), `rank ${rank} for ${score} beside ${entered.one}`);
      await until(tab, queuedRuns, (keys) => keys.length === 0, 'the run to leave the storage');
      await until(tab, tableRows, (rows) => rows.length === 2, 'both rows in the table');
    });

    await test('a run the server refuses is told with its reason and kept no longer', async () => {
      await tab.evaluate(() => new Promise((resolve, reject) => {
        const open = indexedDB.open('tangleroo', 1);
        open.onsuccess = () => {
          const transaction = open.result.transaction('files', 'readwrite');
          transaction.objectStore('files').put(new TextEncoder().encode('no recording at all'), 'submissions/000000000000001-forged');
          transaction.oncomplete = () => {
            open.result.close();
            resolve();
          };
          transaction.onabort = () => reject(transaction.error);
        };
        open.onerror = () => reject(open.error);
      }));
      await tab.reload();
      await browser.waitForTitle(tab);
      await messageSeen(tab, /^the online table refused the run: not a recording: .+/);
      await until(tab, queuedRuns, (keys) => keys.length === 0, 'the refused run to leave the storage');
      check((await getJson(`${scores.url}/api/table`)).body.total === 2, 'the table changed');
    });

    await test('a click on a row of the table watches its recording', async () => {
      const row = tab.locator('#online-rows a').filter({ hasText: entered.one }).first();
      const href = await row.getAttribute('href');
      const id = new URLSearchParams(href).get('replay').match(/\/api\/runs\/(\d+)\/recording$/)[1];
      await row.click();
      await tab.waitForURL(/replay=/);
      await browser.waitForTitle(tab);
      // The recorded game comes: its shooter appears with no input from the page.
      await until(tab, shooterAt, (at) => at !== null, 'the recorded game');
      const watched = await tab.evaluate(() => {
        const at = Module.arguments.indexOf('--replay');
        return Array.from(Module.FS.readFile(Module.arguments[at + 1]));
      });
      const recording = Buffer.from(await (await fetch(`${scores.url}/api/runs/${id}/recording`)).arrayBuffer());
      check(Buffer.from(watched).equals(recording), 'the page watches other bytes than the recording');
      await tab.keyboard.press('Escape');
      await ended(tab);
    });

    await test('a recording to watch comes only from http(s), and a bad one is refused with the reason', async () => {
      for (const [address, reason] of [
        [`${served.url}index.html`, /the recording '\/replays\/index\.html' is refused: /],
        [`${scores.url}/api/runs/999/recording`, /cannot fetch the recording http:\/\/127\.0\.0\.1:\d+\/api\/runs\/999\/recording: the server answered 404/],
        ['file:///etc/passwd', /fetched only from an http:\/\/ or https:\/\/ address, not 'file:\/\/\/etc\/passwd'/],
        ['javascript:alert(1)', /fetched only from an http:\/\/ or https:\/\/ address/],
      ]) {
        await tab.goto(`${served.url}?replay=${encodeURIComponent(address)}`);
        await ended(tab);
        const text = await tab.locator('#text').textContent();
        check(reason.test(text), `for ${address} the page said: ${text}`);
        check((await tab.evaluate(() => document.body.dataset.status)) === '2', `for ${address} the status is not 2`);
      }
    });
  } finally {
    share(null);
    if (tab) await tab.close();
    if (scores) await scores.stop();
    served.close();
    fs.rmSync(directory, { recursive: true, force: true });
  }
}

// A tap answers a game's end that waits for a key. A game that scored nothing goes back to the
// menu, which lets the pointer go. The button that clicked Play may still be down at the game's
// first frame, and its shot may score: then the game goes on to its new row of the list, on the
// text screen, to enter first. Which of the two came is told by the screen, never by the lock,
// which the tap asks for again and the browser may grant before or after the program moves on.
async function tapToMenu(page) {
  const picture = await browser.picturePoint(page, 160, 100);
  await page.mouse.click(picture.x, picture.y);
  await waitFor(page, 'the menu or the list\'s new row after the tap', () => document.getElementById('screen').width !== 320 ||
    (document.getElementById('stage').classList.contains('pointer-hidden') && document.pointerLockElement === null));
  if (await page.evaluate(() => document.getElementById('screen').width !== 320)) {
    await page.keyboard.type('TAP');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Escape');
  }
  await arrowShown(page, 'the menu');
  await pointerLocked(page, false);
  await waitFor(page, 'the hint to go', () => document.getElementById('message').hidden);
}

async function main() {
  const { chromium } = require(path.join(path.resolve(modules), 'playwright-core'));
  const executable = browser.findChromium();
  check(executable, 'no chromium on PATH (or in TANGLEROO_CHROMIUM)');
  for (const file of ['index.html', 'page.js', 'tangleroo.js', 'tangl102.js']) {
    check(fs.existsSync(path.join(site, file)), `${file} is missing from ${site}: run make web`);
  }

  const session = await browser.launch(chromium, executable);
  const served = await browser.serve(site);
  const results = [];
  let page = null;
  // The page that the tests in turn play on. A test that fails there leaves it anywhere (in a
  // game, a pause, a row of the list to enter): it is loaded anew, back at the menu, so that
  // the tests after it start where they expect to.
  let shared = null;
  const test = async (name, body) => {
    try {
      await body();
      results.push(true);
      console.log(`ok   ${name}`);
    } catch (error) {
      results.push(false);
      console.log(`FAIL ${name}: ${error.message.split('\n')[0]}`);
      if (shared) {
        await shared.reload().then(() => browser.waitForTitle(shared)).catch((trouble) => {
          console.log(`     and the page could not be loaded anew: ${trouble.message.split('\n')[0]}`);
        });
      }
    }
  };
  const share = (tab) => {
    shared = tab;
  };

  try {
    await test('the title picture appears, from a local file', async () => {
      const local = await session.context.newPage();
      await local.goto(pathToFileURL(path.join(path.resolve(site), 'index.html')).href);
      await browser.waitForTitle(local);
      check((await local.evaluate(() => document.getElementById('screen').width)) === 320, 'not the graphics mode');
      await local.close();
    });

    page = await session.context.newPage();
    // Without the scores-server parameter the page asks for nothing but its own files.
    const requests = [];
    page.on('request', (request) => requests.push({ method: request.method(), url: request.url() }));
    await page.addInitScript(listenToSpeakers);
    await page.goto(served.url);
    await browser.waitForTitle(page);
    share(page);

    await test('every pixel of the picture is the same size at every page size, and the page has its icon', async () => {
      const first = page.viewportSize();
      for (const size of [{ width: 1018, height: 700 }, { width: 1280, height: 720 }, { width: 390, height: 844 },
        { width: 844, height: 390 }, { width: 700, height: 1000 }]) {
        await page.setViewportSize(size);
        await frame(page);
        const fitted = await evenPixels(page);
        check(fitted.even, `at ${size.width}x${size.height} a pixel is ${fitted.across} x ${fitted.down} display pixels` +
          (fitted.own ? '' : ' under a sharpened copy'));
        check(fitted.inside, `at ${size.width}x${size.height} the picture leaves the stage`);
      }
      await page.setViewportSize(first);
      await frame(page);
      const icon = await page.evaluate(async () => {
        const link = document.querySelector('link[rel="icon"]');
        return link !== null && (await fetch(link.href)).ok;
      });
      check(icon, 'no icon');
    });

    await test('Play starts a game in pointer lock, and the mouse moves the shooter', async () => {
      await browser.clickPicture(page, ...kPlay);
      await pointerLocked(page, true);
      await until(page, shooterAt, (at) => at !== null, 'the shooter');
      // Pointer-lock motion is the difference between the pointer's positions, so the pointer
      // sweeps across the page, to each side in turn. Mushrooms in the player area stop the
      // shooter, so it goes only some way, and in some directions perhaps none at all.
      const sweep = async (from, to) => {
        // The game moves the shooter only so far a frame, so the sweep takes its time.
        for (let step = 0; step <= 20; step++) {
          await page.mouse.move(from.x + ((to.x - from.x) * step) / 20, from.y + ((to.y - from.y) * step) / 20);
          await pcTimePasses(page, 40);
        }
        await pcTimePasses(page, 300);
        return shooterAt(page);
      };
      const [middle, right, left, bottom, top] = [[480, 380], [950, 380], [10, 380], [480, 740], [480, 10]]
        .map(([x, y]) => ({ x, y }));
      const seen = [];
      for (const [from, to] of [[middle, right], [right, left], [left, right], [middle, bottom], [bottom, top], [top, bottom]]) {
        if (from === middle) await page.mouse.move(middle.x, middle.y);
        // A creature may have caught the shooter; it comes back at the next life.
        const at = await sweep(from, to);
        if (at) seen.push(at);
      }
      check(seen.length >= 2, 'the shooter was hardly to be seen');
      const spread = (axis) => Math.max(...seen.map((at) => at[axis])) - Math.min(...seen.map((at) => at[axis]));
      check(Math.max(spread('x'), spread('y')) >= 12, `the shooter stayed within ${spread('x')} x ${spread('y')} pixels`);
    });

    await test('the page presents the game\'s frames as PC time runs', async () => {
      // How fast is the benchmarks' to measure; here, that the pictures keep coming.
      const start = await page.evaluate(() => Module.page.pcTimeMs());
      let last = await pictureHash(page);
      for (let change = 0; change < 10; change++) {
        last = await until(page, pictureHash, (hash) => hash !== last, 'a new picture');
      }
      check((await page.evaluate(() => Module.page.pcTimeMs())) > start, 'PC time stood still');
    });

    await test('the speaker sounds as the shooter fires', async () => {
      await page.mouse.down();
      await waitFor(page, 'the speaker', () => window.soundPeak > 0.02);
    });

    await test('the high-score list (tangl.dat) survives a reload', async () => {
      await scoreAndEnter(page, 'ABC');
      // The list is drawn once its screen has replaced the menu's and the picture stands still
      // through ten of the page's frames: the program waits for a key and draws no more. The
      // list after the reload is the one saved once it shows that same picture.
      const viewList = async (shows) => {
        const menuBottom = await regionHash(page, 192, 200);
        await browser.clickPicture(page, ...kHighScores);
        await until(page, (p) => regionHash(p, 192, 200), (hash) => hash !== menuBottom, 'the high-score list');
        let hash = '';
        if (shows) {
          hash = await until(page, pictureHash, (value) => value === shows, 'the list as it was saved');
        } else {
          for (let still = 0; still < 10; ) {
            const before = await pictureHash(page);
            await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
            hash = await pictureHash(page);
            still = hash === before ? still + 1 : 0;
          }
        }
        await page.keyboard.press('Escape');
        await pointerLocked(page, false);
        return hash;
      };
      const saved = await viewList();
      await page.reload();
      await browser.waitForTitle(page);
      const stored = await page.evaluate(() => Array.from(Module.FS.readFile('/tangleroo/tangl.dat')));
      check(Buffer.from(stored).toString('latin1').includes('ABC'), 'the reloaded list has no ABC');
      check((await viewList(saved)) === saved, 'the list after the reload differs from the list saved');
    });

    await test('a save keeps the rows another tab stored meanwhile', async () => {
      // Another tab saves a best row after this one loaded the list; this one's save is placed
      // into the list as that tab left it.
      await page.evaluate(() => new Promise((resolve, reject) => {
        const open = indexedDB.open('tangleroo', 1);
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const transaction = open.result.transaction('files', 'readwrite');
          const files = transaction.objectStore('files');
          const get = files.get('tangl.dat');
          get.onsuccess = () => {
            const list = new Uint8Array(get.result);
            const view = new DataView(list.buffer);
            for (let row = 19; row > 0; row--) {
              list.copyWithin(4 * row, 4 * (row - 1), 4 * row);
              view.setUint32(80 + 4 * row, view.getUint32(80 + 4 * (row - 1), true), true);
              view.setInt16(160 + 2 * row, view.getInt16(160 + 2 * (row - 1), true), true);
              list.copyWithin(200 + 9 * row, 200 + 9 * (row - 1), 200 + 9 * row);
            }
            list.set([79, 84, 72, 0], 0);
            view.setUint32(80, 4000000000, true);
            files.put(list, 'tangl.dat');
          };
          transaction.oncomplete = () => {
            open.result.close();
            resolve();
          };
          transaction.onabort = () => reject(transaction.error);
        };
      }));
      await browser.clickPicture(page, ...kPlay);
      await pointerLocked(page, true);
      await page.mouse.down();
      await scoreAndEnter(page, 'DEF');
      const names = await storedNames(page);
      for (const name of ['OTH', 'ABC', 'DEF']) check(names.includes(name), `${name} is not in the stored list ${names}`);
      check(names[0] === 'OTH', `the other tab's best row is not first: ${names}`);
    });

    await test('with the browser\'s storage refused the page says the list cannot be kept', async () => {
      const served = await browser.serve(site);
      const tab = await session.context.newPage();
      await tab.addInitScript(() => {
        IDBFactory.prototype.open = () => { throw new DOMException('denied', 'SecurityError'); };
      });
      await tab.goto(served.url);
      await browser.waitForTitle(tab);
      check(await tab.locator('#storage').isVisible(), 'nothing was said');
      const told = await tab.locator('#storage').textContent();
      check(told.includes('cannot be kept') && told.includes('SecurityError'), `the page said: ${told}`);
      await tab.close();
      served.close();
    });

    await test('a write whose transaction aborts is tried again, and told of when it never completes', async () => {
      // A fresh address is a fresh store, where the program's first act is to store the
      // default list. The program goes on to its menu only once that write is settled.
      for (const [aborts, stored] of [[1, true], [1000, false]]) {
        const served = await browser.serve(site);
        const tab = await session.context.newPage();
        await tab.addInitScript((count) => {
          window.putCalls = 0;
          const put = IDBObjectStore.prototype.put;
          IDBObjectStore.prototype.put = function (...args) {
            const request = put.apply(this, args);
            if (window.putCalls++ < count) this.transaction.abort();
            return request;
          };
        }, aborts);
        await tab.goto(served.url);
        await browser.waitForTitle(tab);
        const names = await storedNames(tab);
        const told = (await tab.locator('#storage').count()) > 0 && (await tab.locator('#storage').isVisible());
        if (stored) {
          check(names.length === 20 && names[0] === '---', `the default list was not stored: ${names}`);
          check(!told, 'the page told of a failure');
          check((await tab.evaluate(() => window.putCalls)) === 2, 'the write was not tried exactly twice');
        } else {
          check(names.length === 0, `a list was stored: ${names}`);
          check(told && (await tab.locator('#storage').textContent()).includes('could not be stored'), 'nothing was said');
        }
        await tab.close();
        served.close();
      }
    });

    await test('a hidden page holds PC time until a click on the picture brings the player back', async () => {
      // A screenshot's line, whose time runs out in real time while the page is hidden; a
      // motion first, so that a picture with its PC time has just been shown.
      await page.locator('#screenshot').click();
      await waitFor(page, 'the screenshot\'s line', () => !document.getElementById('message').hidden);
      const shownAt = await page.evaluate(() => Module.page.pcTimeMs());
      await page.mouse.move(300, 300);
      await waitFor(page, 'a picture after the motion', (before) => Module.page.pcTimeMs() !== before, shownAt);
      await setHidden(page, true);
      await waitFor(page, 'the pause\'s notice', () => /Paused/.test(document.getElementById('notice').textContent));
      const pausedAt = await page.evaluate(() => Module.page.pcTimeMs());
      await waitFor(page, 'the screenshot\'s line to go', () => document.getElementById('message').hidden);
      check((await page.evaluate(() => Module.page.pcTimeMs())) === pausedAt, 'PC time passed while hidden');
      await setHidden(page, false);
      await browser.clickPicture(page, 160, 60);
      await waitFor(page, 'the notice to go after the click', () => document.getElementById('notice').hidden);
      await page.mouse.move(320, 320);
      await waitFor(page, 'PC time to go on', (before) => Module.page.pcTimeMs() !== before, pausedAt);
      const goneOn = await page.evaluate(() => Module.page.pcTimeMs());
      // The pause outlasted the screenshot's line (two seconds); PC time went on by far less.
      check(goneOn - pausedAt < 1500, `PC time went on ${goneOn - pausedAt} ms after the pause`);
    });

    await test('a game that loses the pointer lock pauses, Esc there ends it, and a tap is the key its end waits for', async () => {
      await browser.clickPicture(page, ...kPlay);
      await pointerLocked(page, true);
      await pcTimePasses(page, 300);
      // As a browser's own Esc does: the lock goes, and the game waits with it.
      await page.evaluate(() => document.exitPointerLock());
      await waitFor(page, 'the pause\'s notice with Esc', () => /Paused.*Esc/.test(document.getElementById('notice').textContent));
      const pausedAt = await page.evaluate(() => Module.page.pcTimeMs());
      await page.keyboard.press('Escape');
      await waitFor(page, 'the notice to go after Esc', () => document.getElementById('notice').hidden);
      check((await page.evaluate(() => Module.page.pcTimeMs())) >= pausedAt, 'PC time went back');
      await waitFor(page, 'the hint at the game\'s end', () => /tap the picture/.test(document.getElementById('message').textContent));
      await tapToMenu(page);
    });

    await test('a click whose press and release come to the page together stands a mouse report, and starts a game at Play', async () => {
      // As a loaded browser hands them over: both waiting when the program, idle at its menu,
      // wakes. The program counts as idle after a thousand reads with nothing new. The menu
      // asks its regions in turn, one or two reads each, and sees a click only at the region
      // pressed with the button still down.
      const at = await browser.picturePoint(page, ...kPlay);
      await page.evaluate(() => {
        window.readsAtMenu = 0;
        window.buttonsTakenAt = [];
        Module.page.listen({
          read: () => window.readsAtMenu++,
          taken: (event, pcMs) => event.kind === 4 || event.kind === 5 ? window.buttonsTakenAt.push(pcMs) : 0,
        });
      });
      await page.mouse.move(at.x, at.y);
      await waitFor(page, 'the menu to wait for input', () => window.readsAtMenu > 1000);
      await page.evaluate(({ x, y }) => {
        const canvas = document.getElementById('screen');
        canvas.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, clientX: x, clientY: y, button: 0 }));
        canvas.dispatchEvent(new MouseEvent('mouseup', { bubbles: true, clientX: x, clientY: y, button: 0 }));
      }, at);
      await waitFor(page, 'the release to be taken', () => window.buttonsTakenAt.length === 2);
      const [pressMs, releaseMs] = await page.evaluate(() => {
        Module.page.listen(null);
        return window.buttonsTakenAt;
      });
      // A mouse report, 22.5 ms, in the PC's whole microseconds.
      const downUs = Math.round((releaseMs - pressMs) * 1000);
      check(downUs >= 22500, `the button was down for ${downUs} us of PC time`);
      // The game hides the arrow and wants the lock, which the browser may refuse a click it
      // did not make.
      await waitFor(page, 'a game after the click', () => !document.getElementById('stage').classList.contains('pointer-hidden') ||
        document.pointerLockElement !== null);
      await pcTimePasses(page, 300);
      if (await page.evaluate(() => document.pointerLockElement !== null)) {
        await page.evaluate(() => document.exitPointerLock());
        await waitFor(page, 'the pause\'s notice with Esc', () => /Paused.*Esc/.test(document.getElementById('notice').textContent));
      }
      await page.keyboard.press('Escape');
      await waitFor(page, 'the hint at the game\'s end', () => /tap the picture/.test(document.getElementById('message').textContent));
      await tapToMenu(page);
    });

    await test('the pictures and a key come while the mouse moves at every frame', async () => {
      // The page takes the motions at the game's reads, at deadlines of their own; the
      // deadlines that present the picture and take the keys must not be put off by them.
      await browser.clickPicture(page, ...kPlay);
      await pointerLocked(page, true);
      await pcTimePasses(page, 300);
      // Motions between any two of the game's frames: the page's own events, as often as its
      // timers run (the browser's come no faster than the driver can send them).
      await page.evaluate(() => {
        let step = 0;
        window.moving = setInterval(() => {
          step += 1;
          document.dispatchEvent(new PointerEvent('pointerrawupdate', { pointerType: 'mouse', movementX: step % 2 ? 2 : -2 }));
        }, 1);
      });
      try {
        let last = await pictureHash(page);
        for (let change = 0; change < 5; change++) {
          last = await until(page, pictureHash, (hash) => hash !== last, 'a new picture');
        }
        await pcTimePasses(page, 500);
        await page.keyboard.press('Escape');
        await waitFor(page, 'the hint at the game\'s end', () => /tap the picture/.test(document.getElementById('message').textContent));
      } finally {
        await page.evaluate(() => clearInterval(window.moving));
      }
      await tapToMenu(page);
    });

    await test('a pointer lock that the browser grants once the program no longer wants it is let go', async () => {
      // As when a click asks for the lock and answers a game's end: the program is back at its
      // menu, which shows the arrow, by the time the lock comes.
      await page.evaluate(() => {
        const canvas = document.getElementById('screen');
        window.lockChanges = 0;
        document.addEventListener('pointerlockchange', () => window.lockChanges++);
        canvas.addEventListener('mousedown', () => canvas.requestPointerLock(), { once: true });
      });
      await browser.clickPicture(page, 300, 20);
      // Taken, then let go.
      await waitFor(page, 'the lock to be taken and let go', () => window.lockChanges >= 2);
      check(await page.evaluate(() => document.pointerLockElement === null), 'the pointer is still locked');
    });

  await test('Esc at the menu ends the program with the credits shown', async () => {
      await page.keyboard.press('Escape');
      await ended(page);
      const text = await page.locator('#text').textContent();
      check(text.includes('T a n g l e r o o'), 'no credits');
      check((await page.evaluate(() => document.body.dataset.status)) === '0', 'exit status not 0');
    });

    await test('after the program ends every button is in view and the credits whole, at every page size', async () => {
      const first = page.viewportSize();
      for (const size of [first, { width: 390, height: 844 }, { width: 844, height: 390 }, { width: 1018, height: 700 }]) {
        await page.setViewportSize(size);
        await frame(page);
        const layout = await page.evaluate(() => {
          const inView = (box) => box.left >= 0 && box.top >= 0 && box.right <= innerWidth + 0.5 && box.bottom <= innerHeight + 0.5;
          const buttons = [...document.querySelectorAll('#bar button')].filter((button) => !button.hidden);
          const bar = document.getElementById('bar').getBoundingClientRect();
          const picture = document.getElementById('screen').getBoundingClientRect();
          const text = document.getElementById('text');
          return {
            outside: buttons.filter((button) => !inView(button.getBoundingClientRect())).map((button) => button.id),
            playAgain: buttons.some((button) => button.id === 'play-again'),
            covered: picture.height > 0 && picture.bottom > bar.top + 0.5,
            textCut: text.scrollHeight > text.clientHeight + 1 || text.getBoundingClientRect().top < bar.bottom - 0.5,
          };
        });
        const where = `at ${size.width}x${size.height}`;
        check(layout.outside.length === 0, `${where} ${layout.outside.join(', ')} out of view`);
        check(layout.playAgain, `${where} no Play again button`);
        check(!layout.covered, `${where} the picture covers the buttons`);
        check(!layout.textCut, `${where} the credits are cut`);
      }
      await page.setViewportSize(first);
      await frame(page);
    });

    await test('Play again starts the program anew without a reload', async () => {
      await page.evaluate(() => { window.beforePlayAgain = true; });
      // The page may still be settling from the last test's sizes: the click is tried again
      // until the button has gone.
      const gone = () => page.evaluate(() => document.getElementById('play-again').hidden);
      for (let click = 0; click < 5 && !(await gone()); click++) {
        const button = await page.locator('#play-again').boundingBox();
        await page.mouse.click(button.x + button.width / 2, button.y + button.height / 2);
        await page.waitForFunction(() => document.getElementById('play-again').hidden, null, { timeout: 2000, polling: 5 })
          .catch(() => {});
      }
      await waitFor(page, 'the second run\'s title picture', () => performance.getEntriesByName('title-picture').length >= 2);
      const state = await page.evaluate(() => ({
        kept: window.beforePlayAgain === true,
        state: document.body.dataset.state,
        text: document.getElementById('text').hidden,
        button: document.getElementById('play-again').hidden,
      }));
      check(state.kept, 'the page was reloaded');
      check(state.state === 'running' && state.text && state.button, `the page is ${JSON.stringify(state)}`);
      await pcTimePasses(page, 200);
      await page.keyboard.press('Escape');
      await ended(page);
      check((await page.locator('#text').textContent()).includes('T a n g l e r o o'), 'the second run left no credits');
    });

    await test('without scores-server the page asks for nothing but its own files, though its games ended with scores', async () => {
      const own = new Set(fs.readdirSync(site));
      const others = requests.filter(({ method, url }) => method !== 'GET' || !url.startsWith(served.url) ||
        !own.has(new URL(url).pathname.slice(1) || 'index.html'));
      check(others.length === 0, `the page asked for ${JSON.stringify(others.slice(0, 3))}`);
      check(await page.locator('#online').isHidden(), 'the online table is shown');
    });

    await test('without the picture the program gives its start-up error', async () => {
      const bare = await browser.serve(site, ['tangl102.js']);
      const alone = await session.context.newPage();
      await alone.goto(bare.url);
      await ended(alone);
      const text = await alone.locator('#text').textContent();
      check(text.includes('Error opening TANGL102.PIC'), 'no error text');
      // After the game's words, where the page looked for it.
      const looked = `tangleroo: tangl102.pic is not among the page's files (/tangleroo): it comes with ${bare.url}tangl102.js, which did not load`;
      check(text.indexOf(looked) > text.indexOf('Error opening'), `the page said: ${text}`);
      check((await alone.evaluate(() => document.body.dataset.status)) === '1', 'exit status not 1');
      await alone.close();
      bare.close();
    });

    share(null);
    if (scoresProgram) await onlineTable(session, test, share);
  } finally {
    served.close();
    await session.close();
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
