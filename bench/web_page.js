// The page's costs in headless Chromium: the download (every file gzipped), the time from
// navigation to the title picture, the frames a second in play, and the browser's processor
// time (all its processes) at an idle menu, in play with the mouse and in a touch game on a
// phone (mobile emulation). Beside the last, what this browser
// spends on the least a page like ours can do: a canvas of the picture's size, shown as large,
// of which a 16 x 16 square changes at every one of 60 frames a second; and on showing our own
// pictures in play (recorded in the same run) with no program, in a few ways of putting them:
// what a page that shows this game costs here at the least, so that the rest of ours is its
// own (the program, its sound, its watch for game pads, the input).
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
const kRecordMs = 3000;
// The ways the page that shows our pictures again puts them (see kShownPage).
const kShownWays = [
  ['put the changed region (as ours)', 'upload=put&size=css'],
  ['the same, not pixelated', 'upload=put&size=css&smooth'],
  ['drawn at the display\'s pixels', 'upload=put&size=pixels'],
  ['the changed 16 x 16 tiles, in runs', 'upload=rects&size=css'],
  ['a WebGL 2 texture', 'upload=webgl'],
];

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

// The same pictures, shown at the least cost: no program, only the changes that our page
// presented in play (recorded from it in this run, see recordPictures), put at each animation
// frame that reaches their time, on a canvas of the picture's size shown as large as ours.
// The query picks how: upload=put (the changed region of a whole picture, as our page puts
// it), rects (the 16 x 16 tiles that changed, in runs along each row of tiles) or webgl (a
// texture's changed region, drawn over the canvas); size=css (the browser scales the canvas)
// or pixels (a canvas of the display's pixels, drawn scaled from the picture); smooth (no
// image-rendering: pixelated).
const kShownPage = `<!doctype html><title>shown</title>
<style>html, body { margin: 0; background: #000; } canvas { image-rendering: pixelated; }
.smooth { image-rendering: auto; }</style>
<canvas width="320" height="200"></canvas>
<script>
const options = new URLSearchParams(location.search);
const canvas = document.querySelector('canvas');
canvas.style.width = options.get('width') + 'px';
canvas.style.height = options.get('height') + 'px';
if (options.has('smooth')) canvas.classList.add('smooth');
const upload = options.get('upload');
const kTile = 16;

function load() {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open('bench-pictures', 1);
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const get = request.result.transaction('pictures').objectStore('pictures').get('play');
      get.onsuccess = () => resolve(get.result);
      get.onerror = () => reject(get.error);
    };
  });
}

// Every present's whole picture, made once here so that a frame only puts it.
function pictures({ width, height, base, presents }) {
  let previous = new ImageData(new Uint8ClampedArray(base), width, height);
  const shown = [{ at: 0, image: previous, rect: [0, 0, width, height], rects: [[0, 0, width, height]] }];
  for (const { at, x, y, w, h, pixels } of presents) {
    const image = new ImageData(new Uint8ClampedArray(previous.data), width, height);
    for (let row = 0; row < h; row++) image.data.set(pixels.subarray(row * w * 4, (row + 1) * w * 4), ((y + row) * width + x) * 4);
    const rects = [];
    for (let ty = Math.floor(y / kTile) * kTile; ty < y + h; ty += kTile) {
      let run = null;
      for (let tx = Math.floor(x / kTile) * kTile; tx < x + w; tx += kTile) {
        let changed = false;
        for (let py = ty; py < Math.min(ty + kTile, height) && !changed; py++) {
          for (let i = (py * width + tx) * 4; i < (py * width + Math.min(tx + kTile, width)) * 4; i++) {
            if (image.data[i] !== previous.data[i]) { changed = true; break; }
          }
        }
        if (changed && run) run[2] = Math.min(tx + kTile, width) - run[0];
        else if (changed) rects.push(run = [tx, ty, Math.min(kTile, width - tx), Math.min(kTile, height - ty)]);
        else run = null;
      }
    }
    shown.push({ at, image, rect: [x, y, w, h], rects });
    previous = image;
  }
  return shown;
}

function painter(width, height) {
  if (upload === 'webgl') {
    const gl = canvas.getContext('webgl2', { alpha: false, antialias: false });
    if (!gl) return null;
    const shader = (type, text) => { const s = gl.createShader(type); gl.shaderSource(s, text); gl.compileShader(s); return s; };
    const program = gl.createProgram();
    gl.attachShader(program, shader(gl.VERTEX_SHADER, '#version 300 es\\nin vec2 p; out vec2 t; void main() { t = vec2(p.x, -p.y) * 0.5 + 0.5; gl_Position = vec4(p, 0, 1); }'));
    gl.attachShader(program, shader(gl.FRAGMENT_SHADER, '#version 300 es\\nprecision mediump float; in vec2 t; uniform sampler2D s; out vec4 c; void main() { c = texture(s, t); }'));
    gl.linkProgram(program);
    gl.useProgram(program);
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
    gl.enableVertexAttribArray(0);
    gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
    gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, width, height, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
    gl.pixelStorei(gl.UNPACK_ROW_LENGTH, width);
    return (image, [x, y, w, h]) => {
      gl.pixelStorei(gl.UNPACK_SKIP_PIXELS, x);
      gl.pixelStorei(gl.UNPACK_SKIP_ROWS, y);
      gl.texSubImage2D(gl.TEXTURE_2D, 0, x, y, w, h, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(image.data.buffer));
      gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
    };
  }
  if (options.get('size') === 'pixels') {
    canvas.width = Number(options.get('width')) * devicePixelRatio;
    canvas.height = Number(options.get('height')) * devicePixelRatio;
    const across = canvas.width / width, down = canvas.height / height;
    const source = document.createElement('canvas');
    source.width = width;
    source.height = height;
    const sourceContext = source.getContext('2d', { alpha: false });
    const context = canvas.getContext('2d', { alpha: false });
    context.imageSmoothingEnabled = false;
    return (image, [x, y, w, h]) => {
      sourceContext.putImageData(image, 0, 0, x, y, w, h);
      context.drawImage(source, x, y, w, h, x * across, y * down, w * across, h * down);
    };
  }
  const context = canvas.getContext('2d', { alpha: false });
  return (image, [x, y, w, h]) => context.putImageData(image, 0, 0, x, y, w, h);
}

load().then((recording) => {
  const shown = pictures(recording);
  const paint = painter(recording.width, recording.height);
  if (!paint) {
    document.title = 'no webgl';
    return;
  }
  const length = shown[shown.length - 1].at + 1000 / 60;
  let start = performance.now();
  let next = 0;
  (function draw(now) {
    if (now - start >= length) {
      start = now;
      next = 0;
    }
    for (; next < shown.length && shown[next].at <= now - start; next++) {
      const { image, rect, rects } = shown[next];
      if (upload === 'rects') {
        for (const tiles of rects) paint(image, tiles);
      } else {
        paint(image, rect);
      }
    }
    requestAnimationFrame(draw);
  })(performance.now());
  document.title = 'ready';
}).catch((error) => {
  document.title = 'failed: ' + error.message;
});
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

// Runs in our page: keeps what it presents for `ms` (the whole picture first, then each
// changed region and its pixels) in the origin's IndexedDB for the page that shows them again;
// gives the presents a second and the median share of the picture they changed.
function recordPictures(ms) {
  return new Promise((resolve, reject) => {
    const page = Module.page;
    const present = page.present;
    const recording = { width: 0, height: 0, base: null, presents: [] };
    let start = 0;
    page.present = function (pcMs, heap, at, width, height, x, y, w, h) {
      if (heap) {
        const now = performance.now();
        if (!recording.base) {
          Object.assign(recording, { width, height, base: heap.slice(at, at + width * height * 4) });
          start = now;
        } else {
          const pixels = new Uint8Array(w * h * 4);
          for (let row = 0; row < h; row++) pixels.set(heap.subarray(at + ((y + row) * width + x) * 4, at + ((y + row) * width + x + w) * 4), row * w * 4);
          recording.presents.push({ at: now - start, x, y, w, h, pixels });
        }
      }
      return present.apply(this, arguments);
    };
    setTimeout(() => {
      page.present = present;
      const request = indexedDB.open('bench-pictures', 1);
      request.onupgradeneeded = () => request.result.createObjectStore('pictures');
      request.onerror = () => reject(request.error);
      request.onsuccess = () => {
        const transaction = request.result.transaction('pictures', 'readwrite');
        transaction.objectStore('pictures').put(recording, 'play');
        transaction.oncomplete = () => {
          const { presents, width, height } = recording;
          const shares = presents.map(({ w, h }) => (w * h) / (width * height)).sort((a, b) => a - b);
          resolve({ perSecond: (1000 * presents.length) / presents[presents.length - 1].at, medianShare: shares[shares.length >> 1] });
        };
        transaction.onerror = () => reject(transaction.error);
      };
    }, ms);
  });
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
  const served = await browser.serve(site, [], { least: kLeastPage, shown: kShownPage });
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
    const cssSize = await page.evaluate(() => {
      const canvas = document.getElementById('screen');
      return [parseFloat(canvas.style.width), parseFloat(canvas.style.height)];
    });
    const recorded = page.evaluate(recordPictures, kRecordMs);
    for (let step = 0; step < kRecordMs / 250; step++) {
      await page.mouse.move(step % 8 < 4 ? 300 : 660, y, { steps: 4 });
      await page.waitForTimeout(250);
    }
    const pictures = await recorded;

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

    const shown = [];
    for (const [name, query] of kShownWays) {
      await page.goto(`${served.url}shown?width=${cssSize[0]}&height=${cssSize[1]}&${query}`);
      await page.waitForFunction(() => document.title !== 'shown', null, { timeout: 30000 });
      if ((await page.title()) !== 'ready') {
        shown.push([name, null, await page.title()]);
        continue;
      }
      await page.waitForTimeout(1500);
      shown.push([name, await cpuShare(session, () => page.waitForTimeout(kMeasureMs))]);
    }

    const line = (name, value, rest) => console.log(`${name.padEnd(40)} ${value.padStart(10)}   ${rest}`);
    const row = (name, value, goal) => line(name, value, `goal ${goal}`);
    row('download, gzipped, all files', `${download.toFixed(1)} KB`, '<= 200 KB');
    row('navigation to title picture (median of 5)', `${titles[2].toFixed(0)} ms`, `<= 150 ms  (all: ${titles.map((t) => t.toFixed(0)).join(' ')})`);
    row('frames a second in play', framesPerSecond.toFixed(1), '91 +- 2%');
    row('browser CPU in play', `${(100 * play).toFixed(1)} %`, `<= 8% of one core, <= 1.3x the least (${(play / least).toFixed(2)}x)`);
    row('browser CPU in a touch game on a phone', `${(100 * touchPlay).toFixed(1)} %`, `<= 1.3x the least (${(touchPlay / least).toFixed(2)}x)`);
    row('  the least a page can do (16 x 16 at 60 Hz)', `${(100 * least).toFixed(1)} %`, '(what this browser spends at the least)');
    console.log(`  our pictures in play, shown at ${cssSize[0]} x ${cssSize[1]}: ${pictures.perSecond.toFixed(1)} presents a second, ` +
      `the median changing ${(100 * pictures.medianShare).toFixed(0)}% of the picture; shown again with no program:`);
    for (const [name, cpu, why] of shown) {
      line(`    ${name}`, cpu === null ? why : `${(100 * cpu).toFixed(1)} %`, cpu === null ? '' : `${(cpu / least).toFixed(2)}x the least; ours in play ${(play / cpu).toFixed(2)}x this`);
    }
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
