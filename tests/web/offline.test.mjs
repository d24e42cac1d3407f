// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// After the first visit the page works with its server gone, and Chromium
// can install it; a module that cannot load is said instead of a dead page.
import assert from 'node:assert/strict';
import {describe, it} from 'node:test';

import {openSite} from './lib/page.mjs';
import {serveSite} from './lib/static-server.mjs';
import {given, useSite} from './lib/suite.mjs';

const chromium = useSite();

describe('offline', () => {
    it('reloads, lists and searches from the offline copy once the server is gone', async () => {
        const server = await serveSite(given('TAMPEL_SITE'));
        const page = await openSite(chromium.browser, server.url);
        try {
            assert.equal(await page.state(), 'ready');
            await page.page.evaluate(async () => {
                await navigator.serviceWorker.ready;
            });
            const rows = await page.page.$$eval('#crystal-list li', (items) => items.length);
            await server.close();
            await page.page.setOfflineMode(true);
            await page.reload();
            assert.equal(await page.state(), 'ready');
            assert.equal(await page.alert(), '');
            assert.equal(await page.page.$$eval('#crystal-list li', (items) => items.length), rows);
            await page.find();
            assert.equal(await page.alert(), '');
            assert.match(await page.status(), /^Найдено пар: [1-9]/);
        } finally {
            await page.close();
            await server.close();
        }
    });
});

describe('installable', () => {
    it('has a manifest with the program\'s icon that Chromium accepts', async () => {
        const page = await openSite(chromium.browser, chromium.url);
        try {
            await page.page.evaluate(async () => {
                await navigator.serviceWorker.ready;
            });
            const session = await page.page.createCDPSession();
            const manifest = await session.send('Page.getAppManifest');
            assert.deepEqual(manifest.errors, []);
            const parsed = JSON.parse(manifest.data);
            assert.equal(parsed.short_name, 'Тампел');
            assert.ok(parsed.icons.some((icon) => icon.sizes === '512x512'));
            // The test's fresh browser context is one Chromium installs nothing
            // from; every other reason counts.
            const {installabilityErrors} = await session.send('Page.getInstallabilityErrors');
            assert.deepEqual(
                installabilityErrors.filter((error) => error.errorId !== 'in-incognito'), []);
            await session.detach();
        } finally {
            await page.close();
        }
    });
});

describe('a module that cannot load', () => {
    for (const file of ['/tampel.wasm', '/tampel.js']) {
        it(`without ${file}: says so, and offers no search`, async () => {
            const server = await serveSite(given('TAMPEL_SITE'), {missing: [file]});
            const page = await openSite(chromium.browser, server.url);
            try {
                assert.equal(await page.state(), 'failed');
                assert.equal(
                    await page.alert(),
                    'Модуль поиска (tampel.wasm) не загрузился: искать пары на этой ' +
                        'странице нельзя. Обновите её, когда сервер будет доступен.');
                // No control is offered that would do nothing.
                assert.deepEqual(
                    await page.page.$$eval(
                        'button', (buttons) => buttons.filter((b) => !b.disabled).map((b) => b.id)),
                    ['editor-keep', 'editor-cancel']);
            } finally {
                await page.close();
                await server.close();
            }
        });
    }
});
