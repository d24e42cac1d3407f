// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// A static server for the built site on 127.0.0.1, on a port the system
// picks, with the types browsers insist on (application/wasm).
import {createReadStream} from 'node:fs';
import {stat} from 'node:fs/promises';
import http from 'node:http';
import path from 'node:path';

const kTypes = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json',
    '.json': 'application/json',
    '.svg': 'image/svg+xml',
    '.png': 'image/png',
    '.dat': 'application/octet-stream',
};

// Serves the folder root. options.missing: paths ("/tampel.wasm") answered
// 404 as if the file were not there; options.headers: added to every answer.
// Resolves to {url, close()}; close() ends every connection.
export async function serveSite(root, options = {}) {
    const missing = new Set(options.missing || []);
    const server = http.createServer(async (request, response) => {
        const urlPath = decodeURIComponent(new URL(request.url, 'http://host').pathname);
        const relative = path.normalize(urlPath.endsWith('/') ? `${urlPath}index.html` : urlPath);
        const file = path.join(root, relative);
        const notFound = () => {
            response.writeHead(404, {'Content-Type': 'text/plain'});
            response.end('not found');
        };
        if (missing.has(urlPath) || !file.startsWith(root + path.sep))
            return notFound();
        let info;
        try {
            info = await stat(file);
        } catch {
            return notFound();
        }
        if (!info.isFile())
            return notFound();
        response.writeHead(200, {
            'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
            'Content-Length': info.size,
            'Cache-Control': 'no-cache',
            ...options.headers,
        });
        if (request.method === 'HEAD')
            return response.end();
        createReadStream(file).pipe(response);
    });
    await new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(0, '127.0.0.1', resolve);
    });
    return {
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => new Promise((resolve) => {
            server.close(resolve);
            server.closeAllConnections();
        }),
    };
}
