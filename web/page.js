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

  // One game per profile ---------------------------------------------------------------
  // The tabs of one address share one store, so only the tab holding the lease starts the
  // game and writes the store; another tab says the game is open elsewhere and never starts.
  // The lease is a record in localStorage that its holder renews every second and lets go
  // when the page closes, and a starting tab first asks over a BroadcastChannel whether a
  // holder is there; both work on plain http, where Web Locks are missing. A tab the browser
  // froze (phones freeze background tabs) neither answers nor renews, so a new tab takes the
  // lease a few seconds after its last renewal; the frozen one, when it wakes, asks again
  // before it writes and stops when another tab answers or holds the lease.
  const guard = (() => {
    const KEY = 'smashway-tab';
    const RENEW_MS = 1000;
    const STALE_MS = 6000; // a lease unrenewed this long: its holder is frozen or gone
    const ANSWER_MS = 500; // a live holder answers a question within this
    const TIE_MS = 150; // with no holder named, only a tab starting at the same time can answer
    const WAIT_MS = STALE_MS + 2000; // renewed all along yet silent: a holder all the same
    const rank = Date.now(); // of two tabs starting at once, the older goes on
    const id = Array.from(crypto.getRandomValues(new Uint32Array(2)), (n) => n.toString(36)).join('-');
    let phase = 'asking'; // asking, waiting, held, unsure, refused, gave up, lost, closed, unguarded
    let renewed = 0; // this tab's own clock at its last renewal
    let answered = false; // a holder answered
    let asleep = false; // and its lease had gone unrenewed: the browser froze it
    let outranked = false; // an older tab is starting too
    let tookFrom = null; // the silent holder's lease, handed back if this tab gives up unstarted
    let rechecking = null;
    const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(KEY) : null;
    const events = { waiting: () => {}, lost: () => {} };

    const read = () => {
      const text = localStorage.getItem(KEY);
      if (text === null) return null;
      try {
        const r = JSON.parse(text);
        if (r && typeof r === 'object' && typeof r.at === 'number') return r;
      } catch (_) { /* reported below */ }
      console.warn(`smashway: the tab lease in this site's storage is unreadable (${text.slice(0, 60)}); it is taken as free`);
      return null;
    };
    const write = (owner) => localStorage.setItem(KEY, JSON.stringify({ owner, last: id, at: Date.now() }));
    const mine = () => (read() || {}).owner === id;
    const ask = () => channel && channel.postMessage({ type: 'who', id, rank });
    const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
    const lose = () => {
      if (phase === 'lost') return;
      phase = 'lost';
      events.lost();
    };
    const renew = () => {
      write(id);
      renewed = Date.now();
    };
    // After a sleep this tab may no longer hold the lease, and its view of localStorage may
    // lag: it asks the other tabs before it writes anything again.
    const recheck = () =>
      rechecking ||
      (rechecking = (async () => {
        phase = 'unsure';
        answered = false;
        ask();
        await sleep(ANSWER_MS);
        rechecking = null;
        if (phase !== 'unsure') return false;
        if (answered || !mine()) {
          lose();
          return false;
        }
        renew();
        phase = 'held';
        return true;
      })());
    const tick = () => {
      if (phase !== 'held') return;
      try {
        if (Date.now() - renewed > STALE_MS) recheck();
        else if (!mine()) lose();
        else renew();
      } catch (e) {
        // A renewal missed (storage full or blocked now): the lease ages, others may take it.
        console.warn('smashway: could not renew the tab lease (' + e.message + ')');
      }
    };

    if (channel) {
      channel.onmessage = (e) => {
        const m = e.data;
        if (!m || typeof m !== 'object' || m.id === id) return;
        if (m.type === 'mine') {
          answered = true;
          asleep = Date.now() - m.at > STALE_MS;
        }
        if (m.type !== 'who') return;
        if (phase === 'held' || phase === 'unsure') {
          // Chromium hands a frozen tab its messages, though its timers stand still.
          if (mine()) channel.postMessage({ type: 'mine', id, at: renewed });
          else lose();
        } else if ((phase === 'asking' || phase === 'waiting') && (m.rank < rank || (m.rank === rank && m.id < id))) {
          outranked = true;
        }
      };
    }
    addEventListener('storage', (e) => {
      if ((e.key === KEY || e.key === null) && phase === 'held' && !mine()) lose();
    });
    document.addEventListener('resume', () => phase === 'held' && recheck());
    // A closing page lets go, so a reload starts at once; its last save still goes out.
    addEventListener('pagehide', (e) => {
      if (e.persisted || phase !== 'held') return;
      try {
        if (mine()) write(null);
      } catch (_) {
        // Left as it is, the lease ages out.
      }
      phase = 'closed';
    });

    // Where Web Locks exist (secure pages) the holder also holds a lock of its own name, which
    // the browser lets go when its tab crashes: a lease that names a holder without its lock
    // is free at once instead of after STALE_MS.
    const lockName = (owner) => `${KEY}:${owner}`;
    const holderGone = async (owner) => {
      if (!navigator.locks || !navigator.locks.query) return false;
      const { held } = await navigator.locks.query();
      return !held.some((l) => l.name === lockName(owner));
    };

    // Asks, waits while a silent holder's lease is fresh, and takes the lease when it is free.
    const claimOrThrow = async () => {
      const t0 = Date.now();
      for (;;) {
        const before = (read() || {}).owner;
        const named = before && before !== id;
        const gone = named && (await holderGone(before));
        ask();
        await sleep(named && !gone ? ANSWER_MS : TIE_MS);
        if (answered || outranked) {
          phase = 'refused';
          return answered && asleep ? 'asleep elsewhere' : 'open elsewhere';
        }
        const lease = read();
        const other = lease && lease.owner && lease.owner !== id;
        if (!other) break;
        if ((gone && lease.owner === before) || Date.now() - lease.at > STALE_MS) {
          tookFrom = JSON.stringify(lease);
          break;
        }
        if (Date.now() - t0 > WAIT_MS) {
          phase = 'refused';
          return 'open elsewhere';
        }
        if (phase !== 'waiting') {
          phase = 'waiting';
          events.waiting();
        }
      }
      renew();
      phase = 'held';
      setInterval(tick, RENEW_MS);
      if (navigator.locks) navigator.locks.request(lockName(id), () => new Promise(() => {})).catch(() => {});
      return tookFrom ? 'took over' : 'held';
    };

    return {
      events,
      phase: () => phase,
      /// Resolves 'held', 'took over' (from a silent holder), 'open elsewhere', 'asleep
      /// elsewhere' (the holder answered from a frozen tab) or 'unguarded' (no localStorage
      /// here: nothing can be kept either).
      async claim() {
        try {
          return await claimOrThrow();
        } catch (e) {
          phase = 'unguarded';
          console.error("smashway: this site's storage cannot hold the tab lease (" + e.message + '); the profile will not be kept');
          return phase;
        }
      },
      /// Whether this tab may write the store now: true, false, or a promise of either (after
      /// a sleep). A page that closed may still send its last save unless another tab has
      /// taken the lease since.
      writable() {
        if (phase === 'closed') {
          const r = read();
          return !!r && (r.owner === id || (r.owner === null && r.last === id));
        }
        if (phase === 'unsure') return recheck();
        if (phase !== 'held') return false;
        if (Date.now() - renewed > STALE_MS) return recheck();
        if (!mine()) {
          lose();
          return false;
        }
        return true;
      },
      /// A tab that gives up before its game started lets go, handing the lease back to the
      /// silent holder it took it from (nothing was written meanwhile).
      giveUp() {
        if (phase !== 'held') return;
        phase = 'gave up';
        if (mine()) {
          if (tookFrom) localStorage.setItem(KEY, tookFrom);
          else write(null);
        }
      },
    };
  })();
  // Started at once, while the game's files download.
  const claimed = guard.claim();
  let openElsewhere = false;

  // Registered after the game's files have arrived, so the worker's copy of them comes from
  // the browser's cache (revalidated) instead of a second download racing the first.
  const keepOfflineCopy = () => {
    if (!workers || navigator.serviceWorker.controller) return;
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('smashway: the game will not start offline (' + e.message + ')'));
  };

  const splash = document.getElementById('splash');
  const note = document.getElementById('splash-note');
  // A line of the page's own stays until the game draws; the loader's progress does not
  // cover it.
  let ownLine = false;
  const say = (text) => {
    ownLine = true;
    splash.classList.remove('gone');
    note.textContent = text;
  };
  // A line the game will not go on from: it covers the canvas and takes the touches.
  const fail = (text) => {
    say(text);
    splash.classList.add('stop');
  };
  guard.events.waiting = () =>
    say('Waiting for the Smashway tab that is already open to answer (a phone may have put it to sleep)…');
  guard.events.lost = () => {
    if (Module.pauseMainLoop) Module.pauseMainLoop();
    for (const c of audioContexts) c.suspend();
    fail('Smashway is now open in another tab, so this tab stopped and saves nothing more. Close this tab, or close the other one and reload this page to play here.');
  };

  claimed.then((got) => {
    if (got === 'took over') say('The other Smashway tab did not answer, so the game starts here; that tab stops if it wakes.');
    if (got === 'open elsewhere') fail('Smashway is already open in another tab or window. Close it, then reload this page to play here.');
    if (got === 'asleep elsewhere') fail('Smashway is already open in another tab, which the browser has put to sleep. Switch to that tab to play, or close it and reload this page to play here.');
    openElsewhere = got.endsWith('elsewhere');
  });

  // The store's first read, bounded: a tab the browser froze in the middle of a save holds
  // the store until the browser gives up on it (about a minute in Chromium).
  const STORE_SLOW_MS = 2000;
  const STORE_GIVE_UP_MS = 15000;
  const readTheStore = (FS, done) => {
    let over = false;
    let waited = false;
    const slow = setTimeout(() => {
      waited = true;
      say("Waiting for the browser's storage to read your progress…");
    }, STORE_SLOW_MS);
    const late = setTimeout(() => {
      over = true;
      guard.giveUp();
      console.error(`smashway: the browser's storage did not answer within ${STORE_GIVE_UP_MS / 1000} s; the game did not start`);
      fail(`The browser's storage did not answer within ${STORE_GIVE_UP_MS / 1000} s, so the game did not start and your progress is untouched. Another Smashway tab may still hold the storage: close it, then reload this page.`);
    }, STORE_GIVE_UP_MS);
    FS.syncfs(true, (err) => {
      if (over) return;
      clearTimeout(slow);
      clearTimeout(late);
      if (waited && !splash.classList.contains('stop')) note.textContent = 'loading…';
      done(err);
    });
  };
  // A frozen tab's open IndexedDB connection makes Chromium hold back every other tab's
  // writes to the database, the next tab's first read among them (it opens a write), until
  // the frozen one wakes. The page lets go of it when the browser freezes it between copies;
  // the next copy opens it again.
  const letGoOfTheStoreOnFreeze = (FS) => {
    document.addEventListener('freeze', () => {
      if (FS.syncFSRequests) return;
      const open = FS.filesystems.IDBFS.dbs;
      for (const name of Object.keys(open)) {
        open[name].close();
        delete open[name];
      }
    });
  };
  // Only the lease's holder writes the store, whoever asks for the copy; the save journal
  // asks too (it takes no wait: a holder that is rechecking skips it, its copy follows).
  const guardWrites = (FS) => {
    Module.smashwayMayWrite = () => guard.writable();
    const sync = FS.syncfs;
    const refused = () => new Error('this tab no longer holds the game (it is open in another tab)');
    FS.syncfs = (populate, callback) => {
      if (typeof populate === 'function') [populate, callback] = [false, populate];
      if (populate) return sync(true, callback);
      const ok = guard.writable();
      if (ok === true) return sync(false, callback);
      if (ok === false) return callback(refused());
      ok.then((yes) => (yes ? sync(false, callback) : callback(refused())));
    };
  };

  const Module = {
    canvas: document.getElementById('canvas'),
    print: (text) => console.log(text),
    // A second store sync started on page hide while one runs is harmless; emscripten still
    // warns of it.
    printErr: (text) => (/FS\.syncfs operations in flight/.test(text) ? console.warn : console.error)(text),
    setStatus: (text) => {
      if (text && !ownLine) note.textContent = text;
    },
    preRun: [
      () => {
        // The store is read only once this tab holds the game; a second tab never opens it.
        Module.addRunDependency('browser-store');
        claimed.then((got) => {
          if (got.endsWith('elsewhere')) return; // the dependency stays: this tab never starts
          // The profile's folder lives in IndexedDB; it is read in before the game starts.
          // Without IndexedDB (blocked storage) the folder stays in memory: a fresh profile
          // that is not kept.
          const FS = Module.FS;
          try {
            if (got === 'unguarded') throw new Error("this site's storage is blocked");
            FS.mkdir('/persistent');
            FS.mount(FS.filesystems.IDBFS, {}, '/persistent');
          } catch (e) {
            console.error('smashway: the browser store is not available (' + e + '); the profile will not be kept');
            Module.removeRunDependency('browser-store');
            return;
          }
          guardWrites(FS);
          letGoOfTheStoreOnFreeze(FS);
          readTheStore(FS, (err) => {
            if (err) console.error('smashway: the browser store could not be read (' + err + '); starting with a new profile');
            Module.removeRunDependency('browser-store');
          });
          // Ask once that the browser keeps this site's storage under pressure.
          if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
        });
      },
    ],
    onRuntimeInitialized: async () => {
      if (await takeWaitingBuild) return;
      // Another tab took the lease while this one loaded.
      if (guard.phase() === 'lost') return;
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

  // A phone held sideways is asked to turn it: the game keeps its whole portrait layout on
  // any screen, so landscape would draw it as a narrow column at height / 1920, which under
  // 640 CSS px is smaller than a 360 px wide phone held upright shows it. The query lives
  // here alone (the sheet styles the class); the game pauses while the message covers it.
  const sideways = window.matchMedia ? window.matchMedia('(orientation: landscape) and (pointer: coarse) and (max-height: 639px)') : null;
  const followTurn = () => {
    const covered = !!(sideways && sideways.matches);
    document.documentElement.classList.toggle('turn', covered);
    Module.pageCovered = covered;
  };
  followTurn();
  if (sideways && sideways.addEventListener) sideways.addEventListener('change', followTurn);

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
      s.tab = guard.phase();
      s.covered = !!Module.pageCovered;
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
