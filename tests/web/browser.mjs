// Headless Chromium and the page's server for the browser tests.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);

function loadPuppeteer() {
  try {
    return require('puppeteer-core');
  } catch {
    throw new Error('puppeteer-core is not installed in tests/web/node_modules; run scripts/setup');
  }
}

// SMASHWAY_CHROMIUM names the browser; otherwise Debian's chromium on PATH.
export function findChromium() {
  const set = process.env.SMASHWAY_CHROMIUM;
  if (set) {
    if (!fs.existsSync(set)) throw new Error(`SMASHWAY_CHROMIUM=${set} does not exist`);
    return set;
  }
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const full = path.join(dir, name);
      try {
        fs.accessSync(full, fs.constants.X_OK);
        return full;
      } catch { /* next */ }
    }
  }
  throw new Error('no chromium on PATH (Debian package chromium; scripts/setup installs it) and SMASHWAY_CHROMIUM is not set');
}

// The flags are all ours (puppeteer's defaults switch off the backgrounding the
// hidden-page step looks at). SwiftShader through ANGLE gives WebGL2 without a GPU.
export const chromiumFlags = [
  '--headless=new',
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
  '--no-first-run',
  '--no-default-browser-check',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--disable-quic',
  '--disable-default-apps',
  '--disable-extensions',
  '--disable-dev-shm-usage',
  '--mute-audio',
  '--password-store=basic',
  '--use-mock-keychain',
];

export async function launchChromium(userDataDir, extraFlags = []) {
  const puppeteer = loadPuppeteer();
  const args = [...chromiumFlags, ...extraFlags, `--user-data-dir=${userDataDir}`];
  // The sandbox cannot start as root; anyone else keeps it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  args.push('about:blank');
  return puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    ignoreDefaultArgs: true,
    args,
    protocolTimeout: 30000,
    timeout: 30000,
  });
}

// A phone on the Wi-Fi opens the page by the computer's network address over plain http: not
// a secure page. lan.test stands for that address and leads to the loopback server.
export const lanFlags = ['--host-resolver-rules=MAP lan.test 127.0.0.1'];
export const lanAddress = (url) => url.replace('127.0.0.1', 'lan.test');

export function freshProfileDir(tag) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `smashway-${tag}-`));
}

// Starts scripts/serve-web on a free port and resolves with its address once it prints it.
// requests() gives what it answered so far, from its log: method, path, status and bytes.
export function startServer(script, dir) {
  return new Promise((resolve, reject) => {
    const child = spawn('python3', [script, '0', '--dir', dir], { stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '';
    let err = '';
    let partial = '';
    const requests = [];
    child.stderr.on('data', (d) => {
      const lines = (partial + d).split('\n');
      partial = lines.pop();
      for (const line of lines) {
        const m = line.match(/"(\w+) (\S+) HTTP\/[\d.]+" (\d{3}) (\d+|-)$/);
        if (m) requests.push({ method: m[1], path: m[2], status: +m[3], bytes: m[4] === '-' ? 0 : +m[4] });
      }
    });
    const timer = setTimeout(() => {
      child.kill();
      reject(new Error(`serve-web printed no address within 10 s: ${out}${err}`));
    }, 10000);
    child.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/at (http:\/\/127\.0\.0\.1:\d+\/)/);
      if (m) {
        clearTimeout(timer);
        resolve({ url: m[1], stop: () => child.kill(), requests: () => requests.slice() });
      }
    });
    child.stderr.on('data', (d) => { err += d; if (err.length > 20000) err = err.slice(-10000); });
    child.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`serve-web exited (${code}) before serving: ${out}${err}`));
    });
  });
}
