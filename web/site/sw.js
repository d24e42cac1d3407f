// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// The offline copy: the page, the module and the sample list are cached on
// the first visit; later each request goes to the server first and the cache
// answers when the server cannot, so an updated site is seen at once online.
const kCache = 'tampel-site-1';
const kFiles = [
    './',
    'index.html',
    'style.css',
    'app.js',
    'downloads.js',
    'list-file.js',
    'list-panel.js',
    'list-storage.js',
    'messages.js',
    'print-view.js',
    'result-list.js',
    'row-details.js',
    'search-panel.js',
    'tampel.js',
    'tampel.wasm',
    'Tampel.dat',
    'manifest.webmanifest',
    'icons/tampel.svg',
    'icons/tampel-192.png',
    'icons/tampel-512.png',
];

self.addEventListener('install', (event) => {
    event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(
        caches.keys()
            .then(
                (names) => Promise.all(
                    names.filter((name) => name !== kCache).map((name) => caches.delete(name))))
            .then(() => self.clients.claim()));
});

async function answer(request) {
    const cache = await caches.open(kCache);
    try {
        const response = await fetch(request);
        if (response.ok)
            await cache.put(request, response.clone());
        return response;
    } catch (error) {
        const cached = await cache.match(request, {ignoreSearch: true});
        if (cached)
            return cached;
        throw error;
    }
}

self.addEventListener('fetch', (event) => {
    const url = new URL(event.request.url);
    if (event.request.method !== 'GET' || url.origin !== self.location.origin)
        return;
    event.respondWith(answer(event.request));
});
