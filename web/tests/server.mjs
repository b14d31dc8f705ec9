// A static server for the built site on 127.0.0.1 and a free port, with the MIME types a
// host must send. The tests can hold back the .wasm to see the page before the module is
// ready, and stop the server to see the page offline.
import { spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { gzipSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';

export const mimeTypes = {
    '.html': 'text/html; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
};

// Serves `root`: a folder at /, or an object of folders by the path each is served under
// ({'/vessmar/': a, '/vessmar-beta/': b}; anything else is 404). Options: `cacheControl`,
// the Cache-Control of every file (default: revalidated at every use); `headers(path)`,
// more headers for a path. Returns { url, requests, responses, holdWasm(), releaseWasm(),
// stop() }: `requests` lists every path asked for, `responses` every file answered
// ({path, status}); while held, .wasm responses wait for releaseWasm(). With `gzip`, every
// file is sent gzip-compressed to a browser that takes it, as hosts do.
export async function serveSite(root, { cacheControl = 'no-cache', headers: more, gzip = false } = {}) {
    const mounts = Object.entries(typeof root === 'string' ? { '/': root } : root);
    const requests = [];
    const responses = [];
    let held = null; // a promise that releases the held responses, or null
    let release = () => {};
    const sockets = new Set();
    const server = createServer(async (request, response) => {
        const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
        requests.push(path);
        const [mount, folder] = mounts.find(([prefix]) => path.startsWith(prefix)) ?? [];
        const inFolder = path.slice(mount?.length ?? 0);
        const name = inFolder === '' || inFolder.endsWith('/') ? `${inFolder}index.html` : inFolder;
        const file = normalize(join(folder ?? '', name));
        if (folder !== undefined && !file.startsWith(normalize(folder))) {
            response.writeHead(403).end();
            return;
        }
        let body;
        try {
            if (folder === undefined) throw new Error('outside every folder');
            body = await readFile(file);
        } catch {
            response.writeHead(404, { 'content-type': 'text/plain' }).end('not found');
            return;
        }
        if (extname(file) === '.wasm' && held) await held;
        // By default revalidated at every use, as a static host serves them: an unchanged
        // file costs a 304 without its body.
        const etag = `"${createHash('sha256').update(body).digest('hex').slice(0, 16)}"`;
        const headers = {
            'content-type': mimeTypes[extname(file)] ?? 'application/octet-stream',
            'cache-control': cacheControl,
            etag,
            ...more?.(path),
        };
        const unchanged = request.headers['if-none-match'] === etag;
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
// host's headers) on a free port. Returns { url, stop() }.
export async function serveAsRunSh(root) {
    const script = fileURLToPath(new URL('../hosting/serve.py', import.meta.url));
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
        },
    };
}
