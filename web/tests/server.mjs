// A static server for the built site on 127.0.0.1 and a free port, with the MIME types a
// host must send. The tests can hold back the .wasm to see the page before the module is
// ready, and stop the server to see the page offline.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';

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

// Serves `root`. Returns { url, requests, holdWasm(), releaseWasm(), stop() }: `requests`
// lists every path asked for; while held, .wasm responses wait for releaseWasm().
export async function serveSite(root) {
    const requests = [];
    let held = null; // a promise that releases the held responses, or null
    let release = () => {};
    const sockets = new Set();
    const server = createServer(async (request, response) => {
        const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
        requests.push(path);
        const file = normalize(join(root, path.endsWith('/') ? `${path}index.html` : path));
        if (!file.startsWith(normalize(root))) {
            response.writeHead(403).end();
            return;
        }
        let body;
        try {
            body = await readFile(file);
        } catch {
            response.writeHead(404, { 'content-type': 'text/plain' }).end('not found');
            return;
        }
        if (extname(file) === '.wasm' && held) await held;
        response.writeHead(200, {
            'content-type': mimeTypes[extname(file)] ?? 'application/octet-stream',
            'cache-control': 'no-cache',
        });
        response.end(body);
    });
    server.on('connection', (socket) => {
        sockets.add(socket);
        socket.on('close', () => sockets.delete(socket));
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return {
        url: `http://127.0.0.1:${server.address().port}/`,
        requests,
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
