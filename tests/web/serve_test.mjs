// scripts/serve-web against a small folder: types, no way out of the folder, precompressed
// siblings, the port fallback and bad arguments.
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
function get(port, rawPath, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port, path: rawPath, method, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', reject);
    req.setTimeout(5000, () => req.destroy(new Error(`${rawPath}: no answer within 5 s`)));
    req.end();
  });
}

const server = await serve(['0', '--dir', root]);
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
    }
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
    assert.equal((await get(server.port, '/index.html', {}, 'POST')).status, 405);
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
