// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// axe-core run in the page, in each state a user meets, desktop and phone
// wide: no violation.
import assert from 'node:assert/strict';
import {readFile} from 'node:fs/promises';
import {createRequire} from 'node:module';
import {describe, it} from 'node:test';

import {openSite} from './lib/page.mjs';
import {serveSite} from './lib/static-server.mjs';
import {given, useSite} from './lib/suite.mjs';

const site = useSite();
const axeSource = readFile(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// axe's violations in the page as it stands: [{id, nodes: [target]}].
async function violations(page) {
    await page.page.addScriptTag({content: await axeSource});
    return page.page.evaluate(async () => {
        const result = await window.axe.run(document);
        return result.violations.map(
            (violation) => ({
                id: violation.id,
                nodes: violation.nodes.map((node) => node.target.join(' ')),
            }));
    });
}

const kViewports = [
    {title: 'desktop', viewport: {width: 1280, height: 800}},
    {title: '360 px', viewport: {width: 360, height: 740, isMobile: true, hasTouch: true}},
];

describe('axe-core finds no violation', () => {
    for (const {title, viewport} of kViewports) {
        it(`${title}: at the start, with results and a row's details, with the editor and an alert`,
           async () => {
               const page = await openSite(site.browser, site.url, {viewport});
               try {
                   assert.deepEqual(await violations(page), []);
                   await page.find({deviation: '300000'});
                   await page.page.focus('#result-list');
                   await page.page.keyboard.press('ArrowDown');
                   assert.deepEqual(await violations(page), []);
                   await page.page.click('#edit-list');
                   await page.typeInto('#editor-text', '27120000\nx');
                   await page.page.click('#editor-keep');
                   await page.page.waitForFunction(
                       () => document.getElementById('alert').textContent);
                   assert.deepEqual(await violations(page), []);
                   await page.find({intermediate: '46x5000'});
                   assert.deepEqual(await violations(page), []);
               } finally {
                   await page.close();
               }
           });
    }

    it('the page whose module did not load', async () => {
        const server = await serveSite(given('TAMPEL_SITE'), {missing: ['/tampel.wasm']});
        const page = await openSite(site.browser, server.url);
        try {
            assert.equal(await page.state(), 'failed');
            assert.deepEqual(await violations(page), []);
        } finally {
            await page.close();
            await server.close();
        }
    });
});
