// A static server for the built site on 127.0.0.1 and a free port, with the types a host
// must send, and on request its headers, from the same files as web/hosting/serve.py (the
// server of scripts/run.sh --web): its table of types (types.json) and _headers.
// The tests can hold back the .wasm to see the page before the module is ready, choose the
// caching a host allows, and stop the server to see the page offline.
import { execFileSync, spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { readFile, stat } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { extname, isAbsolute, join, relative, resolve as resolvePath } from 'node:path';
import { gzipSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';

// Run in the page before its own script, in every browser (harness.mjs, and the WebKit
// probe below): counts the clipboard writes under way, so that the tests read the
// clipboard after them, and keeps the module's memory where the tests can read its size;
// its presence also tells that the module has been instantiated.
export function watchPage() {
    const clipboard = navigator.clipboard;
    if (clipboard?.writeText) {
        const write = clipboard.writeText.bind(clipboard);
        window.clipboardWrites = 0;
        clipboard.writeText = (text) => {
            ++window.clipboardWrites;
            return write(text).finally(() => --window.clipboardWrites);
        };
    }
    for (const name of ['instantiateStreaming', 'instantiate']) {
        const original = WebAssembly[name];
        WebAssembly[name] = async function (...args) {
            const result = await original.apply(this, args);
            const exports = (result.instance ?? result).exports;
            window.wasmMemory = Object.values(exports).find(
                (value) => value instanceof WebAssembly.Memory,
            );
            return result;
        };
    }
}

// What WebKit's driver cannot report, collected in the page itself: console errors,
// uncaught errors and rejections, CSP violations and resources from another origin, kept
// until the test's next call drains them (webkit.mjs); and the module's memory and the
// clipboard writes under way (watchPage), as in the other browsers. Put at the top of main.js, a file of the
// site's own that the page's policy allows and the service worker keeps for offline use.
// It runs before the rest of main.js, and so before the module is fetched. The worker that
// WebKit gets lists the probed main.js's digest (withMainDigest).
const webKitProbe = `{
    const problems = [];
    const seen = new Set();
    const otherOrigins = () => {
        for (const entry of performance.getEntriesByType('resource')) {
            const url = new URL(entry.name, location.href);
            if (url.protocol !== 'data:' && url.origin !== location.origin && !seen.has(entry.name)) {
                seen.add(entry.name);
                problems.push('request to another origin: ' + entry.name);
            }
        }
    };
    window.__vessmarProbe = {
        drain() {
            otherOrigins();
            return problems.splice(0);
        },
    };
    const consoleError = console.error.bind(console);
    console.error = (...args) => {
        problems.push('console: ' + args.map(String).join(' '));
        consoleError(...args);
    };
    addEventListener('error', (event) => problems.push('page error: ' + event.message));
    addEventListener('unhandledrejection', (event) => problems.push('page error: ' + event.reason));
    document.addEventListener('securitypolicyviolation', (event) =>
        problems.push('CSP: ' + event.violatedDirective + ' ' + event.blockedURI),
    );
    (${watchPage})();
}
`;

// Whether a request comes from WebKit (MiniBrowser): Chromium's user agent names WebKit too.
const fromWebKit = (request) => {
    const agent = request.headers['user-agent'] ?? '';
    return agent.includes('AppleWebKit') && !/Chrom/.test(agent);
};

// main.js with the probe at its top, for the copy served to WebKit.
export const withWebKitProbe = (body) => Buffer.concat([Buffer.from(webKitProbe), body]);

// The Subresource Integrity digest of `body`, as the build writes it into sw.js.
export const integrityOf = (body) => `sha384-${createHash('sha384').update(body).digest('base64')}`;

// The service worker `worker` (sw.js's text) for WebKit, which gets `main` (main.js) with
// the probe: where the worker lists main.js with the digest of `main`, the probed copy's
// instead, since it caches a version only when every file matches. A worker of another
// release, which lists another main.js, is left as it is.
export const withMainDigest = (worker, main) =>
    worker.replace(
        `['main.js', '${integrityOf(main)}']`,
        `['main.js', '${integrityOf(withWebKitProbe(main))}']`,
    );

// A copy of the site `root` whose main.js carries the probe, and whose worker its digest,
// for a server that cannot add it (web/hosting/serve.py). Returns { folder, remove() }.
export function probedCopy(root) {
    const folder = mkdtempSync(join(tmpdir(), 'vessmar-site-'));
    cpSync(root, folder, { recursive: true });
    const main = join(folder, 'main.js');
    const unprobed = readFileSync(main);
    writeFileSync(main, withWebKitProbe(unprobed));
    const worker = join(folder, 'sw.js');
    writeFileSync(worker, withMainDigest(readFileSync(worker, 'utf8'), unprobed));
    return { folder, remove: () => rmSync(folder, { recursive: true, force: true }) };
}

// Writes the service worker of the site in `folder` anew, with the build's own renderer
// (web/render.py), for the files listed in its present sw.js: another release made from a
// copy of the site whose files a test has changed.
export function writeWorker(folder) {
    const worker = readFileSync(join(folder, 'sw.js'), 'utf8');
    const files = [...worker.matchAll(/\['([^']+)', 'sha384-/g)].map(([, file]) =>
        file === './' ? 'index.html' : file,
    );
    if (files.length === 0) throw new Error(`no file listed in ${folder}/sw.js`);
    const web = fileURLToPath(new URL('../..', import.meta.url));
    execFileSync('python3', [join(web, 'render.py'), 'worker', web, folder, ...files]);
}

const hosting = fileURLToPath(new URL('../../hosting/', import.meta.url));

// The type sent for each file name's ending.
export const mimeTypes = JSON.parse(readFileSync(join(hosting, 'types.json'), 'utf8'));

// The host's headers as [[path pattern, [[name, value], ...]], ...], from _headers
// (Netlify's format, as serve.py reads it).
const hostRules = [];
for (const line of readFileSync(join(hosting, '_headers'), 'utf8').split('\n')) {
    if (line.trim() === '' || line.trimStart().startsWith('#')) continue;
    if (!/^\s/.test(line)) {
        hostRules.push([line.trim(), []]);
    } else {
        const colon = line.indexOf(':');
        hostRules.at(-1)[1].push([line.slice(0, colon).trim(), line.slice(colon + 1).trim()]);
    }
}

// The host's headers for `path` (a path of the site as served at /), lower-case names.
export function hostHeaders(path) {
    const headers = {};
    for (const [pattern, rules] of hostRules) {
        const hit = pattern.endsWith('*')
            ? path.startsWith(pattern.slice(0, -1))
            : path === pattern;
        if (hit) for (const [name, value] of rules) headers[name.toLowerCase()] = value;
    }
    return headers;
}

// The file at `name` (a decoded path inside `folder`, without its leading "/"), or null when
// it would be outside the folder ("../site2/", from "/..%2fsite2/").
function fileInside(folder, name) {
    const file = resolvePath(folder, `./${name}`);
    const inside = relative(resolvePath(folder), file);
    return inside.startsWith('..') || isAbsolute(inside) ? null : file;
}

// Serves `root`: a folder at /, or an object of folders by the path each is served under
// ({'/vessmar/': a, '/vessmar-beta/': b}; anything else is 404); with `hostHeaders`, each
// answer with the host's headers for its path in its folder (see docs/web.md for why not
// by default). Options:
// `cacheControl`, the Cache-Control of every file in place of the host's (default:
// revalidated at every use; null: none at all); `headers(path)`, more headers for a path;
// `lastModified`, each file's time (Last-Modified, If-Modified-Since answered 304) in
// place of its content's ETag, as a plain static server sends. Returns { url, requests, responses, holdWasm(), releaseWasm(),
// stop() }: `requests` lists every path asked for, `responses` every file answered
// ({path, status}); while held, .wasm responses wait for releaseWasm(). With `gzip`, every
// file is sent gzip-compressed to a browser that takes it, as hosts do.
export async function serveSite(
    root,
    {
        cacheControl = 'no-cache',
        headers: more,
        gzip = false,
        hostHeaders: withHost = false,
        lastModified = false,
    } = {},
) {
    const mounts = Object.entries(typeof root === 'string' ? { '/': root } : root);
    const requests = [];
    const responses = [];
    let held = null; // a promise that releases the held responses, or null
    let release = () => {};
    const sockets = new Set();
    const server = createServer(async (request, response) => {
        let path;
        try {
            path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
        } catch {
            response.writeHead(400).end();
            return;
        }
        requests.push(path);
        const [mount, folder] = mounts.find(([prefix]) => path.startsWith(prefix)) ?? [];
        const inFolder = path.slice(mount?.length ?? 0);
        const name = inFolder === '' || inFolder.endsWith('/') ? `${inFolder}index.html` : inFolder;
        const host = withHost ? hostHeaders(`/${inFolder}`) : {};
        const file = folder === undefined ? null : fileInside(folder, name);
        let body;
        try {
            if (file === null) throw new Error('outside every folder');
            body = await readFile(file);
            if (name === 'main.js' && fromWebKit(request)) body = withWebKitProbe(body);
            if (name === 'sw.js' && fromWebKit(request)) {
                const main = await readFile(join(folder, 'main.js')).catch(() => null);
                if (main) body = Buffer.from(withMainDigest(body.toString(), main));
            }
        } catch {
            response.writeHead(404, { ...host, 'content-type': 'text/plain' }).end('not found');
            return;
        }
        if (extname(file) === '.wasm' && held) await held;
        // By default revalidated at every use, as a static host serves them: an unchanged
        // file costs a 304 without its body.
        const etag = `"${createHash('sha256').update(body).digest('hex').slice(0, 16)}"`;
        const time = lastModified ? (await stat(file)).mtime : null;
        const headers = {
            ...host,
            'content-type': mimeTypes[extname(file)] ?? 'application/octet-stream',
            'cache-control': cacheControl,
            ...(lastModified ? { 'last-modified': time.toUTCString() } : { etag }),
            ...more?.(path),
        };
        if (headers['cache-control'] === null) delete headers['cache-control'];
        const since = Date.parse(request.headers['if-modified-since'] ?? '');
        const unchanged = lastModified
            ? Math.floor(time.getTime() / 1000) * 1000 <= since
            : request.headers['if-none-match'] === etag;
        if (gzip && !unchanged && /\bgzip\b/.test(request.headers['accept-encoding'] ?? '')) {
            body = gzipSync(body);
            headers['content-encoding'] = 'gzip';
            headers.vary = 'accept-encoding';
        }
        responses.push({ path, status: unchanged ? 304 : 200 });
        response.writeHead(unchanged ? 304 : 200, headers);
        response.end(unchanged ? undefined : body);
    });
    server.on('connection', (socket) => {
        sockets.add(socket);
        socket.on('close', () => sockets.delete(socket));
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    // A test that fails before it stops its server must not keep the test file running.
    server.unref();
    return {
        url: `http://127.0.0.1:${server.address().port}/`,
        requests,
        responses,
        holdWasm() {
            held = new Promise((resolve) => {
                release = resolve;
            });
        },
        releaseWasm() {
            held = null;
            release();
        },
        async stop() {
            this.releaseWasm();
            const closed = new Promise((resolve) => server.close(resolve));
            for (const socket of sockets) socket.destroy();
            await closed;
        },
    };
}

// Serves `root` with the server of scripts/run.sh --web (web/hosting/serve.py, with the
// host's headers) on a free port; `{ probe: true }` serves a copy whose main.js carries
// the probe that WebKit's tests need. Returns { url, stop() }.
export async function serveAsRunSh(site, { probe = false } = {}) {
    const copy = probe ? probedCopy(site) : null;
    const root = copy?.folder ?? site;
    const script = fileURLToPath(new URL('../../hosting/serve.py', import.meta.url));
    const child = spawn('python3', [script, root, '0'], { stdio: ['ignore', 'pipe', 'ignore'] });
    const ended = new Promise((done) => child.on('exit', done));
    const url = await new Promise((resolve, reject) => {
        let text = '';
        child.stdout.setEncoding('utf8');
        child.stdout.on('data', (data) => {
            text += data;
            const found = text.match(/at (http:\/\/\S+\/)/);
            if (found) resolve(found[1]);
        });
        ended.then((code) => reject(new Error(`serve.py ended with ${code}: ${text}`)));
    });
    return {
        url,
        async stop() {
            child.kill();
            await ended;
            copy?.remove();
        },
    };
}
