// The system's Chromium, headless, for the page's tests and benchmarks: found on PATH (or
// named by TANGLEROO_CHROMIUM), driven by playwright-core with no browser of its own, on a
// fresh profile, with the page's files served from 127.0.0.1 or opened as local files.
'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

function findChromium() {
  if (process.env.TANGLEROO_CHROMIUM) return process.env.TANGLEROO_CHROMIUM;
  for (const directory of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const candidate = path.join(directory, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch (error) {
        // not here
      }
    }
  }
  return null;
}

// The flags keep the browser from reaching the network or doing work of its own, so that the
// tests run offline and the benchmarks count the page alone.
const kFlags = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];

async function launch(chromium, executablePath) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tangleroo-chromium-'));
  const runningAsRoot = typeof process.getuid === 'function' && process.getuid() === 0;
  const context = await chromium.launchPersistentContext(profile, {
    executablePath,
    headless: true,
    // Chromium's sandbox cannot start as root; everyone else keeps it.
    chromiumSandbox: !runningAsRoot,
    args: kFlags,
    viewport: { width: 960, height: 760 },
  });
  const close = async () => {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { context, profile, close };
}

const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css' };

// Serves `directory` on 127.0.0.1, leaving out the files named in `omit`; /blank is an empty
// page of the same origin, and each of `pages` (name: HTML) another.
function serve(directory, omit = [], pages = {}) {
  const extra = { blank: '<!doctype html><title>blank</title>', ...pages };
  const server = http.createServer((request, response) => {
    const name = path.basename(new URL(request.url, 'http://localhost').pathname) || 'index.html';
    if (Object.hasOwn(extra, name)) {
      response.writeHead(200, { 'Content-Type': 'text/html' });
      response.end(extra[name]);
      return;
    }
    const file = path.join(directory, name);
    if (omit.includes(name) || !fs.existsSync(file)) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': kTypes[path.extname(name)] || 'application/octet-stream' });
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() });
    });
  });
}

// The processor time, in seconds, of the browser started with `profile` and all its children.
function browserCpuSeconds(profile) {
  const processes = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const cmdline = fs.readFileSync(`/proc/${entry}/cmdline`, 'utf8');
      processes.set(Number(entry), {
        parent: Number(fields[1]),
        ticks: Number(fields[11]) + Number(fields[12]),
        root: cmdline.includes(profile) && !cmdline.includes('--type='),
      });
    } catch (error) {
      // gone meanwhile
    }
  }
  const inTree = (pid) => {
    for (let at = pid, steps = 0; at > 1 && steps < 64; steps++) {
      const info = processes.get(at);
      if (!info) return false;
      if (info.root) return true;
      at = info.parent;
    }
    return false;
  };
  let ticks = 0;
  for (const [pid, info] of processes) if (inTree(pid)) ticks += info.ticks;
  return ticks / 100;
}

// The page's picture pixel (x, y) in page coordinates.
async function picturePoint(page, x, y) {
  const box = await page.locator('#screen').boundingBox();
  const size = await page.evaluate(() => [document.getElementById('screen').width, document.getElementById('screen').height]);
  return { x: box.x + ((x + 0.5) / size[0]) * box.width, y: box.y + ((y + 0.5) / size[1]) * box.height };
}

async function clickPicture(page, x, y) {
  const at = await picturePoint(page, x, y);
  await page.mouse.move(at.x, at.y);
  // Down and up at once: the mouse driver counts the press however soon the button is up.
  await page.mouse.down();
  await page.mouse.up();
}

function waitForTitle(page, timeoutMs = 10000) {
  return page.waitForFunction(() => performance.getEntriesByName('title-picture').length > 0, null, { timeout: timeoutMs });
}

module.exports = { findChromium, kFlags, launch, serve, browserCpuSeconds, picturePoint, clickPicture, waitForTitle };
