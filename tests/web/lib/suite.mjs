// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// What every browser test file shares: the built site served on a port of
// its own, one Chromium, and the paths of the project's files.
import assert from 'node:assert/strict';
import {after, before} from 'node:test';
import {fileURLToPath} from 'node:url';

import {launchBrowser} from './browser.mjs';
import {serveSite} from './static-server.mjs';

// The project's root folder.
export const kRoot = fileURLToPath(new URL('../../..', import.meta.url));

// A path given in the environment by tools/test-web.
export function given(name) {
    const value = process.env[name];
    assert.ok(value, `${name} is not set (tools/test-web sets it)`);
    return value;
}

// Serves the site (TAMPEL_SITE) and starts Chromium before the file's tests,
// and ends both after them. serverOptions go to serveSite. The returned
// object's url and browser are set once the tests start.
export function useSite(serverOptions = {}) {
    const fixture = {url: null, browser: null, server: null};
    let chromium;
    before(async () => {
        fixture.server = await serveSite(given('TAMPEL_SITE'), serverOptions);
        fixture.url = fixture.server.url;
        chromium = await launchBrowser();
        fixture.browser = chromium.browser;
    });
    after(async () => {
        if (chromium)
            await chromium.close();
        if (fixture.server)
            await fixture.server.close();
    });
    return fixture;
}
