// The page as an app: its manifest, so that a browser offers to install it, and its service
// worker (page_worker.js), so that after one visit it starts and plays with the network off.
// Opened as a local file the page has neither, and needs neither.
'use strict';

(function () {
  if (location.protocol !== 'https:' && location.protocol !== 'http:') return;
  const manifest = document.createElement('link');
  manifest.rel = 'manifest';
  manifest.href = 'manifest.webmanifest';
  document.head.appendChild(manifest);
  // A browser without workers (or with them turned off) plays on from the network.
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('page_worker.js').catch(() => {});
})();
