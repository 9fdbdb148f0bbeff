// Recordings on the page: Ctrl+F12 or the Record button records the run (the web host keeps
// its journal from the start) and the page hands each recording to the player as a download;
// Open, or a file dropped on the page, watches one. A recording opened is kept in the tab's
// session storage and the page starts again to watch it, since a recording plays from the
// start of a run (index.html?replay=NAME). A recording elsewhere on the web (the online
// table's, index.html?replay=URL) is fetched first; what comes is no more trusted than a file,
// and the program checks it as it checks one.
'use strict';

(function () {
  const page = window.tanglerooPage;
  const recordButton = document.getElementById('record');
  const openButton = document.getElementById('open');
  const chooser = document.getElementById('open-file');
  const kRecordButton = 15;
  const kStored = 'tangleroo-replay';
  const kReplays = '/replays';
  // Session storage keeps a few megabytes, and a recording of an hour's play is far smaller.
  const kLargestBytes = 2 * 1024 * 1024;

  recordButton.addEventListener('click', () => page.push({ kind: kRecordButton }));

  function showRecording(recording) {
    recordButton.setAttribute('aria-pressed', String(recording));
    recordButton.textContent = recording ? 'Stop recording' : 'Record';
  }

  page.eachRun((Module) => {
    Module.page.recordingStarted = () => showRecording(true);
    Module.page.recordingEnded = (path, error) => recordingEnded(Module, path, error);
  });
  function recordingEnded(Module, path, error) {
    showRecording(false);
    if (!path) {
      page.showNotice('The recording could not be made: ' + error);
      setTimeout(() => page.showNotice(''), 4000);
      return;
    }
    const link = document.createElement('a');
    link.download = path.slice(path.lastIndexOf('/') + 1);
    link.href = URL.createObjectURL(new Blob([Module.FS.readFile(path)], { type: 'application/octet-stream' }));
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  // A name that is safe as a file's in the program's files.
  function fileName(name) {
    const base = String(name).slice(String(name).lastIndexOf('/') + 1).replace(/[^A-Za-z0-9._-]/g, '_');
    return base && base !== '.' && base !== '..' ? base : 'recording.demo';
  }

  function watch(file) {
    if (!file) return;
    if (file.size > kLargestBytes) {
      page.showNotice('That file is too large to be a recording');
      return;
    }
    file.arrayBuffer().then((buffer) => {
      const bytes = new Uint8Array(buffer);
      let text = '';
      for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
      const name = fileName(file.name);
      try {
        sessionStorage.setItem(kStored, JSON.stringify({ name, data: btoa(text) }));
      } catch (error) {
        page.showNotice('The browser would not keep the recording to watch it');
        return;
      }
      location.search = '?replay=' + encodeURIComponent(name);
    });
  }
  openButton.addEventListener('click', () => chooser.click());
  chooser.addEventListener('change', () => watch(chooser.files[0]));
  document.addEventListener('dragover', (event) => event.preventDefault());
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    watch(event.dataTransfer && event.dataTransfer.files[0]);
  });

  // The recording's bytes from `address`, which must be http:// or https://.
  async function fetchRecording(address) {
    let url;
    try {
      url = new URL(address);
    } catch (error) {
      url = null;
    }
    if (!url || (url.protocol !== 'http:' && url.protocol !== 'https:')) {
      throw new Error(`a recording to watch is fetched only from an http:// or https:// address, not '${address}'`);
    }
    const cannot = (why) => new Error(`cannot fetch the recording ${url.href}: ${why}`);
    let response;
    try {
      response = await fetch(url.href, { credentials: 'omit', cache: 'no-store' });
    } catch (error) {
      throw cannot(page.describe(error));
    }
    if (!response.ok) throw cannot(`the server answered ${response.status}`);
    const chunks = [];
    let size = 0;
    const tooLarge = cannot('it is larger than a recording can be');
    if (Number(response.headers.get('Content-Length')) > kLargestBytes) throw tooLarge;
    const reader = response.body ? response.body.getReader() : null;
    while (reader) {
      let read;
      try {
        read = await reader.read();
      } catch (error) {
        throw cannot(page.describe(error));
      }
      const { done, value } = read;
      if (done) break;
      size += value.length;
      if (size > kLargestBytes) {
        reader.cancel();
        throw tooLarge;
      }
      chunks.push(value);
    }
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    // The program names the file in what it says of it: the address's path tells which it is.
    return { name: fileName(url.pathname.replace(/^\/+/, '').replace(/\//g, '-')), bytes };
  }

  // A scheme names an address rather than a recording opened on the page.
  const kAddress = /^[a-z][a-z0-9+.-]*:/i;

  function placeReplay(Module, at, name, bytes) {
    Module.arguments[at + 1] = kReplays + '/' + name;
    Module.preRun.push(() => {
      Module.FS.mkdir(kReplays);
      Module.FS.writeFile(kReplays + '/' + name, bytes);
    });
  }

  // The replay's file goes where the program looks for it, apart from the program's own files.
  page.eachRun((Module) => {
    const args = Module.arguments;
    const at = args.indexOf('--replay');
    if (at >= 0 && at + 1 < args.length && kAddress.test(args[at + 1])) {
      return fetchRecording(args[at + 1]).then(({ name, bytes }) => placeReplay(Module, at, name, bytes));
    }
    if (at >= 0 && at + 1 < args.length) {
      const name = fileName(args[at + 1]);
      args[at + 1] = kReplays + '/' + name;
      let stored = null;
      try {
        stored = JSON.parse(sessionStorage.getItem(kStored));
      } catch (error) {
        stored = null;
      }
      if (stored && stored.name === name) {
        const text = atob(stored.data);
        const bytes = new Uint8Array(text.length);
        for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
        placeReplay(Module, at, name, bytes);
      }
    }
  });
})();
