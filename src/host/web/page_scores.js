// The page's part in the online high-score table (the scores-server parameter; without it the
// page makes no request of its own). The web host hands over each run that counts as a
// finished recording; the page keeps it in the browser's storage (the high-score list's) and
// sends it only once that write has completed, so a run that cannot reach the server, or finds
// it busy, is still there at the next start and goes then. The server's answer goes back to the
// program, which says it on the message line and decides whether the run is done with. Runs go
// oldest first, one tab at a time. Beside the picture the page shows the table's best, and a
// click on a row watches its recording (index.html?replay=URL).
'use strict';

(function () {
  const page = window.tanglerooPage;
  const panel = document.getElementById('online');
  const list = document.getElementById('online-rows');
  const state = document.getElementById('online-state');
  const kScoreAnswer = 18;
  const kScoresLine = 4;
  const kQueued = 'submissions/';
  const kShownRows = 10;
  // As long as the window waits for a server's answer to a run.
  const kAnswerMs = 60000;

  // ---- The queue in the browser's storage ----
  // Without storage the runs wait in memory, until the page is closed.
  const inMemory = new Map();
  let sequence = 0;

  function transactionDone(transaction) {
    return new Promise((resolve, reject) => {
      transaction.oncomplete = () => resolve();
      transaction.onabort = () => reject(transaction.error || new DOMException('the write was aborted', 'AbortError'));
    });
  }

  function requestDone(request) {
    return new Promise((resolve, reject) => {
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }

  async function keepRun(bytes) {
    // The time first, so that the keys sort oldest first.
    const key = kQueued + String(Date.now()).padStart(15, '0') + '-' + String(sequence++).padStart(4, '0') + '-' +
      Math.random().toString(36).slice(2, 8);
    const db = await page.storage;
    if (!db) {
      inMemory.set(key, bytes);
      return;
    }
    const transaction = db.transaction('files', 'readwrite');
    transaction.objectStore('files').put(bytes, key);
    await transactionDone(transaction);
  }

  async function queuedKeys() {
    const db = await page.storage;
    if (!db) return [...inMemory.keys()].sort();
    const range = IDBKeyRange.bound(kQueued, kQueued + '\uffff');
    const keys = await requestDone(db.transaction('files').objectStore('files').getAllKeys(range));
    return keys.map(String).sort();
  }

  async function queuedRun(key) {
    const db = await page.storage;
    if (!db) return inMemory.get(key);
    return requestDone(db.transaction('files').objectStore('files').get(key));
  }

  async function forgetRun(key) {
    const db = await page.storage;
    if (!db) {
      inMemory.delete(key);
      return;
    }
    const transaction = db.transaction('files', 'readwrite');
    transaction.objectStore('files').delete(key);
    await transactionDone(transaction);
  }

  // ---- Sending ----
  // The table of the run of the program under way (null before it has told it).
  let online = null;
  let sending = false;
  let sendAgain = false;

  // The answer to one run: its status (0: none came) and the text the program reads
  // (page_bridge.h's ScoreAnswer).
  async function post(run, bytes) {
    const stop = new AbortController();
    const timer = setTimeout(() => stop.abort(), kAnswerMs);
    try {
      const response = await fetch(run.server + '/api/runs?name=' + encodeURIComponent(run.name), {
        method: 'POST',
        body: bytes,
        headers: { 'Content-Type': 'application/octet-stream' },
        credentials: 'omit',
        cache: 'no-store',
        signal: stop.signal,
      });
      let body = null;
      try {
        body = await response.json();
      } catch (error) {
        body = null;
      }
      if (response.status === 201) {
        const entries = body && Array.isArray(body.entries) ? body.entries : [];
        const numbers = entries.filter((entry) => entry && Number.isSafeInteger(entry.score) && Number.isSafeInteger(entry.rank))
          .map((entry) => entry.score + ' ' + entry.rank);
        return { status: 201, text: numbers.join(' ') };
      }
      return { status: response.status, text: body && typeof body.error === 'string' ? body.error : '' };
    } catch (error) {
      return { status: 0, text: stop.signal.aborted ? `no answer within ${kAnswerMs / 1000} s` : page.describe(error) };
    } finally {
      clearTimeout(timer);
    }
  }

  // Sends the queue, oldest first, until a run must wait; the program hears each answer and
  // says whether that run is done with.
  async function sendQueue(run) {
    for (const key of await queuedKeys()) {
      const bytes = await queuedRun(key);
      if (!bytes) continue;
      const answer = await post(run, bytes);
      if (online !== run || run.ended) return;
      const done = await new Promise((resolve) => {
        run.verdict = resolve;
        page.push({ kind: kScoreAnswer, value: answer.status, text: answer.text });
      });
      if (done === null) return;
      if (answer.status === 201) showTable(run);
      if (!done) return;
      await forgetRun(key);
    }
  }

  function send(run) {
    if (!run.submit || run.ended) return;
    if (sending) {
      sendAgain = true;
      return;
    }
    sending = true;
    const once = () => sendQueue(run).catch((error) => {
      if (online === run) page.say(kScoresLine, `the runs kept for the online table cannot be read in this browser (${page.describe(error)})`);
    });
    // One tab at a time sends the runs the tabs share.
    const locked = navigator.locks ? navigator.locks.request('tangleroo-submissions', once) : once();
    locked.finally(() => {
      sending = false;
      if (sendAgain && online) {
        sendAgain = false;
        send(online);
      }
    });
  }

  function submitRun(run, bytes) {
    keepRun(bytes).then(() => send(run), (error) => {
      if (online === run) page.say(kScoresLine, `the run could not be kept for the online table in this browser (${page.describe(error)})`);
    });
  }

  // ---- The table beside the picture ----
  function watchAddress(run, entry) {
    const query = new URLSearchParams(location.search);
    query.set('replay', `${run.server}/api/runs/${entry.id}/recording`);
    return '?' + query.toString();
  }

  function showRows(run, entries) {
    list.replaceChildren();
    for (const entry of entries) {
      if (!entry || !Number.isSafeInteger(entry.id) || !Number.isSafeInteger(entry.rank) || !Number.isSafeInteger(entry.score)) continue;
      const item = document.createElement('li');
      const link = document.createElement('a');
      link.href = watchAddress(run, entry);
      link.title = 'Watch this run';
      for (const [name, text] of [['rank', String(entry.rank)], ['name', String(entry.name)], ['score', String(entry.score)]]) {
        const cell = document.createElement('span');
        cell.className = name;
        cell.textContent = text;
        link.append(cell);
      }
      item.append(link);
      list.append(item);
    }
  }

  async function showTable(run) {
    try {
      const response = await fetch(`${run.server}/api/table?offset=0&limit=${kShownRows}`, { credentials: 'omit', cache: 'no-store' });
      if (!response.ok) throw new Error(`the server answered ${response.status}`);
      const table = await response.json();
      if (online !== run) return;
      showRows(run, table && Array.isArray(table.entries) ? table.entries : []);
      state.textContent = list.childElementCount === 0 ? 'No runs yet' : '';
    } catch (error) {
      if (online !== run) return;
      state.textContent = 'The table cannot be reached';
    }
    state.hidden = !state.textContent;
    // Upright the rows take from the picture's height.
    page.fit();
  }

  page.eachRun((Module) => {
    // A new run of the program hears nothing of the last one's sending.
    if (online && online.verdict) online.verdict(null);
    online = null;
    panel.hidden = true;
    Module.page.scoresOnline = (server, name, submit) => {
      const run = { server, name, submit, ended: false, verdict: null };
      online = run;
      panel.hidden = false;
      page.fit();
      showTable(run);
      send(run);
    };
    Module.page.submitRun = (bytes) => {
      if (online) submitRun(online, bytes);
    };
    Module.page.scoreAnswered = (done) => {
      const verdict = online && online.verdict;
      if (!verdict) return;
      online.verdict = null;
      verdict(done);
    };
    // An ended program hears no answer: what it has not heard of goes at the next start.
    const ended = Module.page.programEnded;
    Module.page.programEnded = (...args) => {
      if (online) {
        online.ended = true;
        if (online.verdict) online.verdict(null);
      }
      ended(...args);
    };
  });
})();
