// scripts/serve-web against a small folder: types, no way out of the folder, no dotfiles,
// precompressed siblings, revalidation, kept-alive connections and their idle end, a burst
// of 200 connections, the port fallback and bad arguments. Every connection is to 127.0.0.1.
// usage: node serve_test.mjs SERVE_SCRIPT
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const script = path.resolve(process.argv[2] ?? '');
if (!fs.existsSync(script)) {
  console.error(`usage: node serve_test.mjs SERVE_SCRIPT (${script} does not exist)`);
  process.exit(2);
}

const base = fs.mkdtempSync(path.join(os.tmpdir(), 'smashway-serve-'));
const root = path.join(base, 'web');
const files = {
  'index.html': '<!doctype html><title>t</title>',
  'smashway.js': 'let x = 1;'.repeat(50),
  'smashway.wasm': '\0asm\x01\0\0\0',
  'smashway.data': 'DATA',
  'manifest.webmanifest': '{}',
  'manifest.json': '{}',
  'icon.png': '\x89PNG',
  'sub/inner.txt': 'inner',
  '.env': 'SECRET=1',
  '.git/config': '[core]',
  'sub/.hidden': 'hidden',
  'changes.txt': 'before',
};
for (const [name, text] of Object.entries(files)) {
  fs.mkdirSync(path.dirname(path.join(root, name)), { recursive: true });
  fs.writeFileSync(path.join(root, name), text);
}
fs.writeFileSync(path.join(root, 'smashway.js.br'), zlib.brotliCompressSync(files['smashway.js']));
fs.writeFileSync(path.join(root, 'smashway.js.gz'), zlib.gzipSync(files['smashway.js']));
fs.writeFileSync(path.join(root, 'smashway.data.gz'), zlib.gzipSync(files['smashway.data']));
fs.writeFileSync(path.join(base, 'secret.txt'), 'outside');
fs.symlinkSync(path.join(base, 'secret.txt'), path.join(root, 'link-out'));
fs.symlinkSync(path.join(root, '.env'), path.join(root, 'link-to-dotfile'));
fs.mkdirSync(path.join(root, 'empty'));

function serve(args) {
  return new Promise((resolve, reject) => {
    const child = spawn('python3', [script, ...args], { stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '';
    const timer = setTimeout(() => { child.kill(); reject(new Error(`no address printed within 10 s: ${out}`)); }, 10000);
    child.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/at http:\/\/127\.0\.0\.1:(\d+)\//);
      if (m) { clearTimeout(timer); resolve({ port: +m[1], out: () => out, stop: () => child.kill() }); }
    });
    child.stderr.resume();
    child.on('exit', (code) => { clearTimeout(timer); reject(new Error(`serve-web exited (${code}): ${out}`)); });
  });
}

// Raw paths on purpose: '..' must reach the server as sent.
function get(port, rawPath, headers = {}, method = 'GET', agent = undefined) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port, path: rawPath, method, headers, agent }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({
        status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks), version: res.httpVersion, reused: req.reusedSocket,
      }));
    });
    req.on('error', reject);
    req.setTimeout(5000, () => req.destroy(new Error(`${rawPath}: no answer within 5 s`)));
    req.end();
  });
}

// What one raw connection receives for what it sends, until the server closes it (or
// `seconds` pass: then closed is false).
function raw(port, text, seconds) {
  return new Promise((resolve, reject) => {
    const sock = net.connect(port, '127.0.0.1');
    const chunks = [];
    const t0 = Date.now();
    const timer = setTimeout(() => { sock.destroy(); resolve({ text: Buffer.concat(chunks).toString('latin1'), closed: false }); }, seconds * 1000);
    sock.on('connect', () => sock.write(text));
    sock.on('data', (c) => chunks.push(c));
    sock.on('error', (e) => { clearTimeout(timer); reject(e); });
    sock.on('close', () => {
      clearTimeout(timer);
      resolve({ text: Buffer.concat(chunks).toString('latin1'), closed: true, after: (Date.now() - t0) / 1000 });
    });
  });
}

const IDLE_S = 1;
const server = await serve(['0', '--dir', root, '--idle', String(IDLE_S)]);
let failures = 0;
async function check(name, fn) {
  try {
    await fn();
    console.log(`ok   ${name}`);
  } catch (e) {
    failures++;
    console.error(`FAIL ${name}: ${e.message}`);
  }
}

try {
  await check('types and no-cache', async () => {
    const table = [
      ['/', 'text/html'], ['/index.html', 'text/html'], ['/smashway.js', 'text/javascript'],
      ['/smashway.wasm', 'application/wasm'], ['/smashway.data', 'application/octet-stream'],
      ['/manifest.webmanifest', 'application/manifest+json'], ['/manifest.json', 'application/manifest+json'],
      ['/icon.png', 'image/png'], ['/sub/inner.txt', 'text/plain'],
    ];
    for (const [p, type] of table) {
      const r = await get(server.port, p);
      assert.equal(r.status, 200, p);
      assert.equal(r.headers['x-content-type-options'], 'nosniff', p);
      assert.equal(r.headers['content-type'].split(';')[0], type, p);
      assert.equal(r.headers['cache-control'], 'no-cache', p);
      assert.equal(r.headers['content-encoding'], undefined, `${p} sent encoded to a request that accepts none`);
    }
    assert.equal((await get(server.port, '/smashway.wasm')).body.toString('latin1'), files['smashway.wasm']);
  });

  await check('nothing outside the folder, no listings', async () => {
    for (const p of ['/../secret.txt', '/sub/../../secret.txt', '/%2e%2e/secret.txt', '/..%2fsecret.txt',
      '/sub/%2e%2e/%2e%2e/secret.txt', '/link-out', '/empty/', '/sub/', '/missing.js', '/index.html%00.png',
      '//etc/passwd', '/%2fetc%2fpasswd']) {
      const r = await get(server.port, p);
      assert.equal(r.status, 404, `${p} answered ${r.status}: ${r.body.toString().slice(0, 60)}`);
      assert.ok(!r.body.includes('outside') && !r.body.includes('root:'), `${p} leaked a file`);
      assert.equal(r.headers['x-content-type-options'], 'nosniff', p);
    }
  });

  await check('no dotfiles, however named', async () => {
    for (const p of ['/.env', '/.git/config', '/.git/', '/sub/.hidden', '/%2eenv', '/sub/%2ehidden', '/sub/../.env',
      '/link-to-dotfile', '/.env?x=1']) {
      const r = await get(server.port, p);
      assert.equal(r.status, 404, `${p} answered ${r.status}: ${r.body.toString().slice(0, 60)}`);
      assert.ok(!/SECRET|core|hidden/.test(r.body.toString()), `${p} leaked a dotfile`);
    }
  });

  await check('ETag and Last-Modified; a revalidation of an unchanged file is a 304 without a body', async () => {
    const table = [['', undefined], ['br', 'br'], ['gzip', 'gzip']];
    const tags = new Set();
    for (const [accept, encoding] of table) {
      const first = await get(server.port, '/smashway.js', { 'accept-encoding': accept });
      const { etag } = first.headers;
      const modified = first.headers['last-modified'];
      assert.match(etag ?? '', /^"[^"]+"$/, `Accept-Encoding "${accept}": ETag ${etag}`);
      assert.ok(!Number.isNaN(Date.parse(modified)), `Last-Modified ${modified}`);
      tags.add(etag);
      for (const headers of [{ 'if-none-match': etag }, { 'if-none-match': `"other", W/${etag}` }, { 'if-none-match': '*' },
        { 'if-modified-since': modified }]) {
        const again = await get(server.port, '/smashway.js', { 'accept-encoding': accept, ...headers });
        assert.equal(again.status, 304, `${JSON.stringify(headers)} with Accept-Encoding "${accept}"`);
        assert.equal(again.body.length, 0);
        assert.equal(again.headers.etag, etag);
        assert.equal(again.headers.vary, 'Accept-Encoding');
        assert.equal(again.headers['x-content-type-options'], 'nosniff');
        assert.equal(again.headers['content-encoding'], undefined, 'a 304 names no encoding of a body it does not send');
      }
      // An old tag, an older date or a bad date get the whole file.
      for (const headers of [{ 'if-none-match': '"old"' }, { 'if-modified-since': 'Thu, 01 Jan 1970 00:00:00 GMT' },
        { 'if-modified-since': 'yesterday' }, { 'if-none-match': '"old"', 'if-modified-since': modified }]) {
        const full = await get(server.port, '/smashway.js', { 'accept-encoding': accept, ...headers });
        assert.equal(full.status, 200, `${JSON.stringify(headers)} with Accept-Encoding "${accept}"`);
        assert.equal(full.headers['content-encoding'], encoding);
        assert.ok(full.body.length > 0);
      }
    }
    assert.equal(tags.size, table.length, 'each encoding has its own tag');
    // A file that changes gets a new tag, and the old one no longer matches.
    const before = await get(server.port, '/changes.txt');
    fs.writeFileSync(path.join(root, 'changes.txt'), 'changed');
    fs.utimesSync(path.join(root, 'changes.txt'), new Date(), new Date(Date.now() + 5000));
    const after = await get(server.port, '/changes.txt', { 'if-none-match': before.headers.etag });
    assert.equal(after.status, 200);
    assert.equal(after.body.toString(), 'changed');
    assert.notEqual(after.headers.etag, before.headers.etag);
  });

  await check('HTTP/1.1: requests share one kept-alive connection', async () => {
    const agent = new http.Agent({ keepAlive: true, maxSockets: 1 });
    try {
      const answers = [];
      for (const p of ['/', '/smashway.js', '/missing.js', '/smashway.wasm', '/index.html']) answers.push(await get(server.port, p, {}, 'GET', agent));
      assert.ok(answers.every((r) => r.version === '1.1'), `versions ${answers.map((r) => r.version)}`);
      assert.deepEqual(answers.map((r) => r.reused), [false, true, true, true, true], 'a new connection for a request after the first');
      assert.deepEqual(answers.map((r) => r.status), [200, 200, 404, 200, 200]);
    } finally {
      agent.destroy();
    }
    // Two requests sent at once on one connection get two answers in order.
    const two = await raw(server.port, 'GET /sub/inner.txt HTTP/1.1\r\nHost: x\r\n\r\nGET /icon.png HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n', 5);
    assert.equal((two.text.match(/HTTP\/1\.1 200 /g) ?? []).length, 2, two.text);
    assert.ok(two.closed, 'Connection: close was not honoured');
  });

  await check(`a connection idle for ${IDLE_S} s is closed; a body never passes for a request`, async () => {
    const quiet = await raw(server.port, '', IDLE_S + 4);
    assert.ok(quiet.closed && quiet.after >= IDLE_S * 0.9, `an idle connection: closed ${quiet.closed} after ${quiet.after} s`);
    const served = await raw(server.port, 'GET / HTTP/1.1\r\nHost: x\r\n\r\n', IDLE_S + 4);
    assert.ok(served.closed && /^HTTP\/1\.1 200 /.test(served.text), 'after an answer the idle connection is closed too');
    // A refused write's body is not read, so the connection ends there.
    const smuggled = 'GET /.env HTTP/1.1\r\nHost: x\r\n\r\n';
    const post = await raw(server.port, `POST /index.html HTTP/1.1\r\nHost: x\r\nContent-Length: ${smuggled.length}\r\n\r\n${smuggled}`, 5);
    assert.ok(post.closed, 'the connection stayed open after an unread body');
    assert.equal((post.text.match(/HTTP\/1\.1 \d{3} /g) ?? []).length, 1, `one answer only:\n${post.text}`);
    assert.match(post.text, /^HTTP\/1\.1 405 /);
  });

  await check('200 simultaneous connections are all answered, twice each', async () => {
    const N = 200;
    const one = () => new Promise((resolve) => {
      const t0 = Date.now();
      const sock = net.connect(server.port, '127.0.0.1');
      let text = '';
      let sent = 0;
      const send = () => { sent++; sock.write(`GET /smashway.js HTTP/1.1\r\nHost: x\r\n${sent === 2 ? 'Connection: close\r\n' : ''}\r\n`); };
      sock.setTimeout(15000, () => sock.destroy(new Error('no answer within 15 s')));
      sock.on('connect', send);
      sock.on('data', (c) => {
        text += c.toString('latin1');
        if (sent === 1 && text.endsWith(files['smashway.js'])) send();
      });
      sock.on('error', (e) => resolve({ error: e.message }));
      sock.on('close', () => resolve({ answers: (text.match(/HTTP\/1\.1 200 /g) ?? []).length, seconds: (Date.now() - t0) / 1000 }));
    });
    const results = await Promise.all(Array.from({ length: N }, one));
    const bad = results.filter((r) => r.error || r.answers !== 2);
    assert.equal(bad.length, 0, `${bad.length} of ${N} connections failed: ${JSON.stringify(bad.slice(0, 5))}`);
    const slowest = Math.max(...results.map((r) => r.seconds));
    console.log(`     ${N} connections, 2 answers each, the slowest done in ${slowest.toFixed(2)} s`);
  });

  await check('precompressed siblings by Accept-Encoding', async () => {
    const table = [
      ['gzip, deflate, br', 'br'], ['br', 'br'], ['gzip', 'gzip'], ['br;q=0, gzip', 'gzip'],
      ['gzip;q=0', undefined], ['identity', undefined], ['', undefined],
    ];
    for (const [accept, encoding] of table) {
      const r = await get(server.port, '/smashway.js', { 'accept-encoding': accept });
      assert.equal(r.headers['content-encoding'], encoding, `Accept-Encoding "${accept}"`);
      assert.equal(r.headers.vary, 'Accept-Encoding');
      assert.equal(r.headers['content-type'].split(';')[0], 'text/javascript', 'type of the original, not of .br');
      const body = encoding === 'br' ? zlib.brotliDecompressSync(r.body) : encoding === 'gzip' ? zlib.gunzipSync(r.body) : r.body;
      assert.equal(body.toString(), files['smashway.js'], `Accept-Encoding "${accept}"`);
    }
    // Only a .gz beside the data file: a browser asking for br and gzip gets the gzip one.
    const data = await get(server.port, '/smashway.data', { 'accept-encoding': 'br, gzip' });
    assert.equal(data.headers['content-encoding'], 'gzip');
    assert.equal(zlib.gunzipSync(data.body).toString(), 'DATA');
  });

  await check('HEAD has headers and no body; writes are refused', async () => {
    const head = await get(server.port, '/smashway.js', {}, 'HEAD');
    assert.equal(head.status, 200);
    assert.equal(+head.headers['content-length'], files['smashway.js'].length);
    assert.equal(head.body.length, 0);
    for (const method of ['POST', 'PUT', 'DELETE', 'OPTIONS']) {
      const r = await get(server.port, '/index.html', {}, method);
      assert.equal(r.status, 405, method);
      assert.equal(r.headers.allow, 'GET, HEAD', method);
    }
  });

  await check('a taken port falls back to a free one and says so', async () => {
    const blocker = net.createServer();
    await new Promise((r) => blocker.listen(0, '127.0.0.1', r));
    const taken = blocker.address().port;
    try {
      const second = await serve([String(taken), '--dir', root]);
      try {
        assert.notEqual(second.port, taken);
        assert.match(second.out(), new RegExp(`port ${taken} is taken`));
        assert.equal((await get(second.port, '/')).status, 200);
      } finally {
        second.stop();
      }
    } finally {
      blocker.close();
    }
  });

  await check('bad arguments get a message naming what is wrong', async () => {
    const table = [
      [['abc', '--dir', root], /port must be a number/],
      [['70000', '--dir', root], /port must be a number/],
      [['0', '--dir', path.join(base, 'nowhere')], /has no index\.html/],
      [['0', '--dir', root, '--bogus'], /unrecognized arguments: --bogus/],
      [['0', '--dir', root, '--idle', 'soon'], /--idle must be a number of seconds/],
      [['0', '--dir', root, '--idle', '0'], /--idle must be a number of seconds/],
    ];
    for (const [args, message] of table) {
      const r = spawnSync('python3', [script, ...args], { encoding: 'utf8', timeout: 10000 });
      assert.notEqual(r.status, 0, `${args.join(' ')} was accepted`);
      assert.match(r.stderr, message, args.join(' '));
      assert.ok(!/Traceback/.test(r.stderr), `${args.join(' ')} crashed:\n${r.stderr}`);
    }
  });
} finally {
  server.stop();
  fs.rmSync(base, { recursive: true, force: true });
}
process.exit(failures ? 1 : 0);
