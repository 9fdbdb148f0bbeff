// How soon a motion of the pointer or of a finger reaches the game on the page, in headless
// Chromium: in play, motions come at random times (with the mouse on a desktop page, with a
// finger on a phone upright and on its side, mobile emulation), and the page's probe
// (Module.page.listen) hears of every input read of the program and of every event it takes.
// A frame of the game is a run of reads close together in PC time (its reads follow each
// other within a couple of milliseconds, its pacing waits many more between frames); it
// begins when its first read runs. A motion reaches the game by its next frame when the
// first frame that begins after the browser had the motion (the event's timeStamp) reads it,
// at one of its reads before the last (the keyboard's, at the end of a frame). The lag is
// from the motion to the beginning of the frame that reads it. Each share is given twice:
// from the event's time stamp, and from the moment the page's handler was handed the motion
// (the page can act on nothing sooner).
//
//   node bench/web_motion_latency.js build/web build/web-tests/node_modules
'use strict';

const path = require('path');
const browser = require('../tests/host/web/browser');

const [site, modules] = process.argv.slice(2);
if (!site || !modules) {
  console.error('usage: node bench/web_motion_latency.js SITE NODE_MODULES   (make web builds SITE as build/web)');
  process.exit(2);
}
const kMotions = 400;
// Reads further apart than this in PC time belong to different frames.
const kFrameGapMs = 3;
// What a read costs in PC time (pc::Machine::kInputReadUs).
const kReadMs = 0.25;
// In play a frame begins every 11 ms of PC time.
const kPlayingGapMs = 30;

// Runs in the page: keeps what the probe hears.
function listen() {
  const heard = { reads: [], motions: [] };
  const kMotionKinds = [3, 9];
  window.heardInput = heard;
  Module.page.listen({
    read(pcMs, dueMs) {
      heard.reads.push([pcMs, dueMs, performance.now()]);
    },
    taken(event, pcMs) {
      if (kMotionKinds.includes(event.kind) && event.at !== undefined) heard.motions.push([event.at, pcMs, event.handed]);
    },
  });
}

function percentile(sorted, share) {
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(share * sorted.length))] : NaN;
}

// From what the probe heard: the share of motions that reached the game by its next frame,
// and the lags, counted from the motion's time stamp (since = 0) or from when the page's
// handler was handed it (since = 2).
function analyse({ reads, motions }, since) {
  const frameOf = new Array(reads.length);
  const firstRead = [];
  for (let i = 0; i < reads.length; i++) {
    if (i === 0 || reads[i][0] - reads[i - 1][0] > kFrameGapMs) firstRead.push(i);
    frameOf[i] = firstRead.length - 1;
  }
  const lastOfFrame = (i) => i + 1 >= reads.length || frameOf[i + 1] !== frameOf[i];
  const readsOf = (frame) => (frame + 1 < firstRead.length ? firstRead[frame + 1] : reads.length) - firstRead[frame];
  let counted = 0;
  let inTime = 0;
  const lags = [];
  let read = 0;
  for (const motion of motions) {
    const at = motion[since];
    const takenPcMs = motion[1];
    // The read that sees the motion: one that the host took it in (its input is taken inside
    // the read's own time), or else the next.
    while (read < reads.length && reads[read][0] + kReadMs <= takenPcMs) read++;
    const seenRead = read;
    if (seenRead >= reads.length) continue;
    // The first frame that begins after the motion.
    let next = frameOf[seenRead];
    while (next > 0 && reads[firstRead[next - 1]][2] >= at) next--;
    if (reads[firstRead[next]][2] < at) next++;
    // Where no frame begins soon after the motion the game is not in play (a life lost, a
    // level's tune), nor where what follows is a lone read (a wait between lives reads now and
    // then, a second apart): those motions do not count.
    if (next >= firstRead.length || reads[firstRead[next]][2] - at > kPlayingGapMs || readsOf(next) < 2) continue;
    const seenFrame = frameOf[seenRead] + (lastOfFrame(seenRead) ? 1 : 0);
    if (seenFrame >= firstRead.length) continue;
    counted++;
    if (seenFrame <= next) inTime++;
    lags.push(reads[firstRead[seenFrame]][2] - at);
  }
  lags.sort((a, b) => a - b);
  return { counted, share: counted ? inTime / counted : NaN, lags };
}

async function playAndMove(page, move) {
  await page.evaluate(listen);
  for (let i = 0; i < kMotions; i++) {
    await move(i);
    await page.waitForTimeout(17 + Math.random() * 33);
  }
  return page.evaluate(() => window.heardInput);
}

function report(name, heard, dispatched) {
  const line = (from, { counted, share, lags }) => console.log(`${name.padEnd(34)} ${from.padEnd(16)} ` +
    `${(100 * share).toFixed(1).padStart(5)} % by the next frame   goal >= 99%   ` +
    `lag median ${percentile(lags, 0.5).toFixed(1)} ms, p90 ${percentile(lags, 0.9).toFixed(1)}, ` +
    `p99 ${percentile(lags, 0.99).toFixed(1)}, max ${lags.length ? lags[lags.length - 1].toFixed(1) : '-'}  ` +
    `(${counted} of ${dispatched} motions)`);
  line('from its stamp', analyse(heard, 0));
  // The page cannot act on a motion before the browser hands it over.
  line('from the handler', analyse(heard, 2));
}

async function mouseGame(session, url) {
  const page = await session.context.newPage();
  await page.goto(url);
  await browser.waitForTitle(page);
  await browser.clickPicture(page, 120, 188);
  await page.waitForTimeout(1500);
  const y = (await browser.picturePoint(page, 160, 100)).y;
  const result = await playAndMove(page, (i) => page.mouse.move(300 + ((i * 37) % 360), y));
  await page.close();
  return result;
}

async function touchGame(session, url, width, height) {
  const page = await session.context.newPage();
  const cdp = await session.context.newCDPSession(page);
  await cdp.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: true });
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
  await page.goto(url);
  await browser.waitForTitle(page);
  const play = await browser.picturePoint(page, 120, 188);
  await touch('touchStart', [[play.x, play.y]]);
  await touch('touchEnd', []);
  await page.waitForTimeout(1500);
  // The finger lands where it steers (below the picture upright, beside it on its side).
  const box = await page.locator('#screen').boundingBox();
  const [x0, y0] = height > width ? [width / 2, Math.min(height - 40, box.y + box.height + 120)] : [width / 2, height / 2];
  await touch('touchStart', [[x0, y0]]);
  const result = await playAndMove(page, (i) => touch('touchMove', [[x0 + (((i * 37) % 120) - 60), y0]]));
  await touch('touchEnd', []);
  await page.close();
  return result;
}

async function main() {
  const { chromium } = require(path.join(path.resolve(modules), 'playwright-core'));
  const executable = browser.findChromium();
  if (!executable) throw new Error('no chromium on PATH (or in TANGLEROO_CHROMIUM)');
  const session = await browser.launch(chromium, executable);
  const served = await browser.serve(site);
  try {
    report('mouse, desktop page', await mouseGame(session, served.url), kMotions);
    report('finger, phone upright (390x844)', await touchGame(session, served.url, 390, 844), kMotions);
    report('finger, phone on its side (844x390)', await touchGame(session, served.url, 844, 390), kMotions);
  } finally {
    served.close();
    await session.close();
  }
}

main().catch((error) => {
  console.error(`web_motion_latency: ${error.message}`);
  process.exit(1);
});
