// The waits both page suites make: each for the page's state, polled often; the patience only
// decides how long a failure takes to show.
'use strict';

const kPatienceMs = 60000;
const kPoll = { timeout: kPatienceMs, polling: 5 };

function check(condition, message) {
  if (!condition) throw new Error(message);
}

// Waits until PC time, which the page moves on with each picture it presents, has come `ms`
// further: the game's own pace, however fast the machine lets the page run.
async function pcTimePasses(page, ms) {
  const start = await page.evaluate(() => Module.page.pcTimeMs());
  await page.waitForFunction((until) => Module.page.pcTimeMs() >= until, start + ms, kPoll);
}

// Waits until `condition`, run in the page with `arg`, holds; returns its handle. A wait that
// fails says which step of the test it waited for.
async function waitFor(page, what, condition, arg = null) {
  try {
    return await page.waitForFunction(condition, arg, kPoll);
  } catch (error) {
    throw new Error(`waiting for ${what}: ${error.message.split('\n')[0]}`);
  }
}

// Waits until `probe` (run in the page) gives a value that `done` accepts; returns it.
async function until(page, probe, done, what) {
  const giveUp = Date.now() + kPatienceMs;
  for (;;) {
    const value = await probe(page);
    if (done(value)) return value;
    check(Date.now() < giveUp, `timed out waiting for ${what}`);
    await new Promise((resolve) => setImmediate(resolve));
  }
}

module.exports = { kPatienceMs, kPoll, check, pcTimePasses, until, waitFor };
