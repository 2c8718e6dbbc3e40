// The page around the game: its arguments from the address, the browser store mounted
// before the game reads its profile, sound unlocked by the first touch, and a small API the
// page's tests (and a curious player's console) can read.
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const args = [];
  const whole = (name) => {
    const v = params.get(name);
    if (v === null) return null;
    if (!/^\d{1,9}$/.test(v)) {
      console.warn(`smashway: ignoring ${name}=${v} in the address (a whole number is needed)`);
      return null;
    }
    return v;
  };
  const autoplay = params.get('autoplay') === '1';
  if (autoplay) args.push('--autoplay');
  for (const name of ['seed', 'levels']) {
    const v = whole(name);
    if (v === null) continue;
    // The game refuses a bot's option without the bot; the page plays on without it.
    if (name === 'levels' && !autoplay) console.warn(`smashway: ignoring levels=${v} (it counts the bot's levels: add autoplay=1)`);
    else args.push('--' + name, v);
  }
  // Tests run the game clock faster than the wall clock; the game checks the range.
  const speed = params.get('speed');
  if (speed !== null) {
    if (/^\d{1,2}(\.\d{1,3})?$/.test(speed)) args.push('--speed', speed);
    else console.warn(`smashway: ignoring speed=${speed} in the address (a number is needed)`);
  }

  // Browsers start audio suspended until a gesture; touchstart does not count as one, so the
  // contexts the game makes are resumed on the first touch end, click or key.
  const audioContexts = [];
  const NativeAudioContext = window.AudioContext || window.webkitAudioContext;
  if (NativeAudioContext) {
    const Tracked = function (...a) {
      const c = new NativeAudioContext(...a);
      audioContexts.push(c);
      return c;
    };
    Tracked.prototype = NativeAudioContext.prototype;
    window.AudioContext = Tracked;
    window.webkitAudioContext = Tracked;
  }
  let gestured = false;
  const unlockAudio = () => {
    gestured = true;
    if (document.hidden) return;
    for (const c of audioContexts) if (c.state === 'suspended') c.resume();
  };
  for (const ev of ['touchend', 'pointerup', 'mousedown', 'keydown']) document.addEventListener(ev, unlockAudio, true);
  // A hidden page is silent (the game pauses itself on the same event).
  document.addEventListener('visibilitychange', () => {
    for (const c of audioContexts) {
      if (document.hidden) c.suspend();
      else if (gestured) c.resume();
    }
  });
  // iOS pinch zoom ignores touch-action.
  document.addEventListener('gesturestart', (e) => e.preventDefault());

  // The offline copy. A build that arrived on an earlier visit waits in the service worker;
  // it is taken here, before the game starts, so a run never changes version under the
  // player. Resolves true when the page is about to reload into the new build. A first
  // visit has no worker yet: keepOfflineCopy registers it once the game is loaded.
  const workers = 'serviceWorker' in navigator && window.isSecureContext;
  const takeWaitingBuild = (async () => {
    if (!workers || !navigator.serviceWorker.controller) return false;
    try {
      const reg = await navigator.serviceWorker.register('sw.js');
      if (!reg.waiting || !navigator.serviceWorker.controller) return false;
      await new Promise((resolve) => {
        navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true });
        reg.waiting.postMessage('take-new-version');
        setTimeout(resolve, 5000);
      });
      location.reload();
      return true;
    } catch (e) {
      console.warn('smashway: the game will not start offline (' + e.message + ')');
      return false;
    }
  })();

  // One game per profile: a second tab or window says so and never starts, so it never
  // writes the profile over the first one's newer saves.
  const holdTheGame = () =>
    new Promise((resolve) => {
      if (!navigator.locks) {
        resolve(true);
        return;
      }
      navigator.locks.request('smashway-game', { ifAvailable: true }, (lock) => {
        resolve(lock !== null);
        // Held for as long as this page lives.
        return lock ? new Promise(() => {}) : undefined;
      });
    });
  let openElsewhere = false;

  // Registered after the game's files have arrived, so the worker's copy of them comes from
  // the browser's cache (revalidated) instead of a second download racing the first.
  const keepOfflineCopy = () => {
    if (!workers || navigator.serviceWorker.controller) return;
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('smashway: the game will not start offline (' + e.message + ')'));
  };

  const splash = document.getElementById('splash');
  const note = document.getElementById('splash-note');
  const fail = (text) => {
    splash.classList.remove('gone');
    note.textContent = text;
  };

  const Module = {
    canvas: document.getElementById('canvas'),
    print: (text) => console.log(text),
    // A second store sync started on page hide while one runs is harmless; emscripten still
    // warns of it.
    printErr: (text) => (/FS\.syncfs operations in flight/.test(text) ? console.warn : console.error)(text),
    setStatus: (text) => {
      if (text) note.textContent = text;
    },
    preRun: [
      () => {
        // The profile's folder lives in IndexedDB; it is read in before the game starts.
        // Without IndexedDB (blocked storage) the folder stays in memory: a fresh profile
        // that is not kept.
        const FS = Module.FS;
        try {
          FS.mkdir('/persistent');
          FS.mount(FS.filesystems.IDBFS, {}, '/persistent');
        } catch (e) {
          console.error('smashway: the browser store is not available (' + e + '); the profile will not be kept');
          return;
        }
        Module.addRunDependency('browser-store');
        FS.syncfs(true, (err) => {
          if (err) console.error('smashway: the browser store could not be read (' + err + '); starting with a new profile');
          Module.removeRunDependency('browser-store');
        });
        // Ask once that the browser keeps this site's storage under pressure.
        if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
      },
    ],
    onRuntimeInitialized: async () => {
      if (await takeWaitingBuild) return;
      if (!(await holdTheGame())) {
        openElsewhere = true;
        fail('Smashway is already open in another tab or window. Close it, then reload this page to play here.');
        return;
      }
      const rc = Module.callMain(args);
      if (rc) fail('could not start (see the console)');
      else started = true;
    },
    postRun: [keepOfflineCopy],
    onAbort: (what) => {
      console.error('smashway: the game stopped: ' + what);
      fail('the game stopped (see the console)');
    },
  };
  window.Module = Module;

  // A player who asked the system for reduced motion gets the calm screens until choosing
  // otherwise in the settings; the game reads this flag every frame, so a change applies.
  const reducedMotion = window.matchMedia ? window.matchMedia('(prefers-reduced-motion: reduce)') : null;
  Module.prefersReducedMotion = !!(reducedMotion && reducedMotion.matches);
  if (reducedMotion && reducedMotion.addEventListener)
    reducedMotion.addEventListener('change', (e) => (Module.prefersReducedMotion = e.matches));

  let started = false;
  const call = (fn, ...a) => {
    if (!started) return null;
    return JSON.parse(Module.ccall(fn, 'string', a.map(() => 'string'), a));
  };
  window.smashway = {
    /// What the game is doing: screen, clocks, pause, the bot's records, saved progress.
    state() {
      const s = call('smashway_state_json') || { ready: false };
      s.openElsewhere = openElsewhere;
      const canvas = Module.canvas;
      const box = canvas.getBoundingClientRect();
      s.cssWidth = box.width;
      s.cssHeight = box.height;
      s.pixelRatio = canvas.width && box.width ? canvas.width / box.width : window.devicePixelRatio;
      return s;
    },
    /// The named UI object's rectangle in page pixels, or null when it is not shown.
    rectOf(name) {
      const r = call('smashway_rect_of_json', String(name));
      if (!r) return null;
      const canvas = Module.canvas;
      const box = canvas.getBoundingClientRect();
      const kx = box.width / canvas.width;
      const ky = box.height / canvas.height;
      return { x: box.left + r.x * kx, y: box.top + r.y * ky, w: r.w * kx, h: r.h * ky };
    },
  };

  // The splash goes once the first frame is drawn.
  const watch = () => {
    const s = window.smashway.state();
    if (s.ready) splash.classList.add('gone');
    else requestAnimationFrame(watch);
  };
  requestAnimationFrame(watch);
})();
