// The page's costs in headless Chromium: the download (every file gzipped), the time from
// navigation to the title picture, the frames a second in play, and the browser's processor
// time (all its processes) at an idle menu, in play with the mouse and in a touch game on a
// phone (mobile emulation). Beside the last, what this browser
// spends on the least a page like ours can do: a canvas of the picture's size, shown as large,
// of which a 16 x 16 square changes at every one of 60 frames a second.
//
//   node bench/web_page.js build/web build/web-tests/node_modules
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const browser = require('../tests/host/web/browser');

const [site, modules] = process.argv.slice(2);
if (!site || !modules) {
  console.error('usage: node bench/web_page.js SITE NODE_MODULES   (make web builds SITE as build/web)');
  process.exit(2);
}
const kFramesPerPcSecond = (5 * 1193182) / 65536;
const kMeasureMs = 10000;

const kLeastPage = `<!doctype html><title>least</title>
<style>html, body { margin: 0; background: #000; } canvas { image-rendering: pixelated; width: 960px; height: 720px; }</style>
<canvas width="320" height="200"></canvas>
<script>
const context = document.querySelector('canvas').getContext('2d', { alpha: false });
const square = context.createImageData(16, 16);
let frame = 0;
(function draw() {
  square.data.fill(frame & 1 ? 255 : 0);
  context.putImageData(square, (frame * 3) % 304, 92);
  frame++;
  requestAnimationFrame(draw);
})();
</script>`;

function downloadKilobytes() {
  let total = 0;
  for (const file of fs.readdirSync(site)) {
    const size = zlib.gzipSync(fs.readFileSync(path.join(site, file)), { level: 9 }).length;
    console.log(`  ${file}: ${(size / 1024).toFixed(1)} KB gzipped`);
    total += size;
  }
  return total / 1024;
}

async function cpuShare(session, work) {
  const startCpu = browser.browserCpuSeconds(session.profile);
  const start = Date.now();
  await work();
  return (browser.browserCpuSeconds(session.profile) - startCpu) / ((Date.now() - start) / 1000);
}

async function main() {
  const { chromium } = require(path.join(path.resolve(modules), 'playwright-core'));
  const executable = browser.findChromium();
  if (!executable) throw new Error('no chromium on PATH (or in TANGLEROO_CHROMIUM)');
  console.log('download:');
  const download = downloadKilobytes();

  const session = await browser.launch(chromium, executable);
  const served = await browser.serve(site, [], { least: kLeastPage });
  try {
    const page = await session.context.newPage();
    const titles = [];
    for (let run = 0; run < 5; run++) {
      // From a page of the same origin, as a player's second visit: the browser's own start
      // of a process for the origin is not the page's.
      await page.goto(served.url + 'blank');
      await page.goto(served.url);
      await browser.waitForTitle(page);
      titles.push(await page.evaluate(() => performance.getEntriesByName('title-picture')[0].startTime));
    }
    titles.sort((a, b) => a - b);

    await page.waitForTimeout(1500);
    const idle = await cpuShare(session, () => page.waitForTimeout(kMeasureMs));

    await browser.clickPicture(page, 120, 188);
    await page.waitForTimeout(1500);
    const y = (await browser.picturePoint(page, 160, 100)).y;
    let pcStart = 0;
    let realStart = 0;
    const play = await cpuShare(session, async () => {
      [realStart, pcStart] = await page.evaluate(() => [performance.now(), Module.page.pcTimeMs()]);
      // The player sweeps from side to side now and then.
      for (let step = 0; step < kMeasureMs / 250; step++) {
        await page.mouse.move(step % 8 < 4 ? 300 : 660, y, { steps: 4 });
        await page.waitForTimeout(250);
      }
    });
    const [realEnd, pcEnd] = await page.evaluate(() => [performance.now(), Module.page.pcTimeMs()]);
    const framesPerSecond = (kFramesPerPcSecond * (pcEnd - pcStart)) / (realEnd - realStart);

    // The same on a phone held upright (mobile emulation, a touch screen): a finger sweeps
    // below the picture, a second one fires now and then.
    await page.goto(served.url + 'blank');
    const phone = await session.context.newPage();
    const cdp = await session.context.newCDPSession(phone);
    await cdp.send('Emulation.setDeviceMetricsOverride', { width: 390, height: 844, deviceScaleFactor: 1, mobile: true });
    await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
    await phone.goto(served.url);
    await browser.waitForTitle(phone);
    const playButton = await browser.picturePoint(phone, 120, 188);
    await touch('touchStart', [[playButton.x, playButton.y]]);
    await touch('touchEnd', []);
    await phone.waitForTimeout(1500);
    const touchPlay = await cpuShare(session, async () => {
      for (let step = 0; step < kMeasureMs / 250; step++) {
        const x = step % 8 < 4 ? 100 : 300;
        await touch('touchStart', [[200, 600]]);
        for (let move = 1; move <= 4; move++) await touch('touchMove', [[200 + ((x - 200) * move) / 4, 600]]);
        if (step % 4 === 0) await touch('touchMove', [[x, 600], [350, 500]]);
        await touch('touchEnd', []);
        await phone.waitForTimeout(250);
      }
    });
    await phone.close();

    await page.goto(served.url + 'least');
    await page.waitForTimeout(1500);
    const least = await cpuShare(session, () => page.waitForTimeout(kMeasureMs));

    const row = (name, value, goal) => console.log(`${name.padEnd(40)} ${value.padStart(10)}   goal ${goal}`);
    row('download, gzipped, all files', `${download.toFixed(1)} KB`, '<= 200 KB');
    row('navigation to title picture (median of 5)', `${titles[2].toFixed(0)} ms`, `<= 150 ms  (all: ${titles.map((t) => t.toFixed(0)).join(' ')})`);
    row('frames a second in play', framesPerSecond.toFixed(1), '91 +- 2%');
    row('browser CPU in play', `${(100 * play).toFixed(1)} %`, `<= 8% of one core, <= 1.3x the least (${(play / least).toFixed(2)}x)`);
    row('browser CPU in a touch game on a phone', `${(100 * touchPlay).toFixed(1)} %`, `<= 1.3x the least (${(touchPlay / least).toFixed(2)}x)`);
    row('  the least a page can do (16 x 16 at 60 Hz)', `${(100 * least).toFixed(1)} %`, '(what this browser spends at the least)');
    row('browser CPU at an idle menu', `${(100 * idle).toFixed(1)} %`, '<= 1% of one core');
  } finally {
    served.close();
    await session.close();
  }
}

main().catch((error) => {
  console.error(`web_page: ${error.message}`);
  process.exit(1);
});
