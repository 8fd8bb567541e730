// Starts the game on the page: checks what the browser offers, shows the loading bar while the
// program and its data arrive, and registers the offline copy for the next visit.
'use strict';

(function () {
  const kProgram = 'tap_race.js';
  const kWasm = 'tap_race.wasm';
  const loading = document.getElementById('loading');
  const fill = document.getElementById('loading-fill');
  const note = document.getElementById('loading-note');
  const canvas = document.getElementById('canvas');

  function showProblem(text) {
    document.getElementById('problem-text').textContent = text;
    document.getElementById('problem').hidden = false;
    loading.hidden = true;
  }

  function missingFeature() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function')
      return 'This browser cannot run Tap Race: it has no WebAssembly. ' +
             'Please open the page in an up-to-date browser.';
    const probe = document.createElement('canvas');
    let gl = null;
    try {
      gl = probe.getContext('webgl') || probe.getContext('experimental-webgl');
    } catch (e) {
      gl = null;
    }
    if (!gl)
      return 'This browser cannot draw Tap Race: WebGL is switched off or missing. ' +
             'Please turn on hardware acceleration or open the page in another browser.';
    const lose = gl.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
    return '';
  }

  // Bytes of the program and of the data package, so the bar moves over both.
  const parts = { wasm: [0, 0], data: [0, 0] };
  function showProgress() {
    const done = parts.wasm[0] + parts.data[0];
    const total = parts.wasm[1] + parts.data[1];
    const share = total > 0 ? Math.min(1, done / total) : 0;
    fill.style.width = (share * 100).toFixed(1) + '%';
    loading.setAttribute('aria-valuenow', String(Math.round(share * 100)));
  }

  async function fetchWithProgress(url, part) {
    const response = await fetch(url, { credentials: 'same-origin' });
    if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
    const size = Number(response.headers.get('Content-Length')) || 0;
    parts[part][1] = size;
    if (!response.body || !size) return new Uint8Array(await response.arrayBuffer());
    const reader = response.body.getReader();
    const bytes = new Uint8Array(size);
    let at = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      if (at + value.length > bytes.length) throw new Error(url + ': longer than announced');
      bytes.set(value, at);
      at += value.length;
      parts[part][0] = at;
      showProgress();
    }
    return at === bytes.length ? bytes : bytes.slice(0, at);
  }

  function registerOfflineCopy() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('offline copy unavailable:', e));
  }

  function finishLoading() {
    fill.style.width = '100%';
    loading.classList.add('done');
    setTimeout(() => { loading.hidden = true; }, 300);
  }

  const problem = missingFeature();
  if (problem) {
    showProblem(problem);
    return;
  }

  window.Module = {
    canvas: canvas,
    arguments: [],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    // The data package reports "... (loaded/total)" while it arrives.
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) {
        parts.data = [Number(m[1]), Number(m[2])];
        showProgress();
      }
    },
    instantiateWasm: (imports, receive) => {
      fetchWithProgress(kWasm, 'wasm')
        .then((bytes) => WebAssembly.instantiate(bytes, imports))
        .then((result) => receive(result.instance, result.module))
        .catch((e) => showProblem('Tap Race could not be loaded (' + e.message + '). ' +
                                  'Please check the connection and reload the page.'));
      return {};
    },
    onAbort: (what) => showProblem('Tap Race stopped: ' + what + '. Please reload the page.'),
    postRun: [() => requestAnimationFrame(() => requestAnimationFrame(finishLoading))],
  };

  window.addEventListener('error', (e) => {
    if (e.target && e.target.tagName === 'SCRIPT')
      showProblem('Tap Race could not be loaded. Please check the connection and reload the page.');
  }, true);

  note.textContent = 'Loading…';
  const script = document.createElement('script');
  script.src = kProgram;
  script.async = true;
  document.body.appendChild(script);
  window.addEventListener('load', registerOfflineCopy);
})();

// For tests and debugging: the scene as the headless runner dumps it, with rectangles in CSS
// pixels of the page, so a touch at a node's centre lands on that node.
window.tapRace = {
  dump() {
    const M = window.Module;
    if (!M || typeof M.ccall !== 'function' || !M.calledRun) throw new Error('Tap Race is still loading');
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    const cssPerPixel = canvas.width > 0 ? box.width / canvas.width : 1;
    return M.ccall('tapRaceDump', 'string', ['number', 'number', 'number'], [cssPerPixel, box.left, box.top]);
  },
};
