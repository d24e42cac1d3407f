// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// The whole page worked from the keyboard alone, every focused control with a
// visible focus ring.
import assert from 'node:assert/strict';
import {describe, it} from 'node:test';

import {openSite} from './lib/page.mjs';
import {useSite} from './lib/suite.mjs';

const site = useSite();

// What has the focus: its id and whether a ring of at least 2 px shows it.
function focused(page) {
    return page.page.evaluate(() => {
        const element = document.activeElement;
        const style = getComputedStyle(element);
        return {
            id: element.id,
            ring: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2,
        };
    });
}

// Presses Tab (Shift+Tab when back) until id has the focus, checking the ring
// on every control passed; fails when the focus comes round without reaching it.
async function tabTo(page, id, back = false) {
    const seen = new Set();
    for (;;) {
        if (back)
            await page.page.keyboard.down('Shift');
        await page.page.keyboard.press('Tab');
        if (back)
            await page.page.keyboard.up('Shift');
        const now = await focused(page);
        assert.ok(now.ring, `no visible focus on #${now.id}`);
        if (now.id === id)
            return;
        assert.ok(!seen.has(now.id), `Tab never reaches #${id}`);
        seen.add(now.id);
    }
}

describe('keyboard only', () => {
    it('fields, Найти, the result rows and their details, the report save, the editor',
       async () => {
           const page = await openSite(site.browser, site.url);
           try {
               const {page: tab} = page;
               await tabTo(page, 'intermediate');
               await tab.keyboard.press('End');
               await tab.keyboard.press('Backspace');
               await tab.keyboard.type('0');
               await tabTo(page, 'deviation');
               await tab.keyboard.press('End');
               await tab.keyboard.type('00');
               // Enter in a field searches, as a phone's Go key expects.
               await tab.keyboard.press('Enter');
               await tab.waitForFunction(
                   () => document.getElementById('status').textContent.startsWith('Найдено'));
               await tab.$eval('#status', (element) => (element.textContent = ''));
               await tabTo(page, 'side');
               await tab.keyboard.press('ArrowDown');
               assert.equal(await tab.$eval('#side', (select) => select.value), 'high');
               await tab.keyboard.press('ArrowUp');
               await tabTo(page, 'find');
               await tab.keyboard.press('Enter');
               await tab.waitForFunction(
                   () => document.getElementById('status').textContent.startsWith('Найдено'));

               await tabTo(page, 'result-list');
               await tab.keyboard.press('ArrowDown');
               await tab.keyboard.press('ArrowDown');
               const active = await tab.evaluate(() => {
                   const list = document.getElementById('result-list');
                   const row = document.getElementById(list.getAttribute('aria-activedescendant'));
                   return {
                       text: row.textContent,
                       position: row.getAttribute('aria-posinset'),
                       selected: row.getAttribute('aria-selected'),
                       details: document.getElementById('row-details').textContent,
                       tooltip: !document.getElementById('row-tooltip').hidden,
                   };
               });
               // The focus makes the first row active; two steps down is the third.
               assert.equal(active.position, '3');
               assert.equal(active.selected, 'true');
               assert.ok(active.tooltip);
               const [rx, tx] = active.text.split(' / ');
               assert.match(
                   active.details,
                   new RegExp(
                       `^\\d+ × ${tx} − 465000 = \\d+ Гц; RX ${rx} Гц; ` +
                       `отклонение [+-]?\\d+ Гц$`));
               await tab.keyboard.press('End');
               assert.equal(
                   await tab.evaluate(() => {
                       const list = document.getElementById('result-list');
                       const row =
                           document.getElementById(list.getAttribute('aria-activedescendant'));
                       return row.getAttribute('aria-posinset') ===
                           row.getAttribute('aria-setsize');
                   }),
                   true);

               await tabTo(page, 'save-report', true);
               const report = await page.download(() => tab.keyboard.press('Enter'));
               assert.equal(report.name, 'noname.tmv');
               assert.ok(report.bytes.length > 0);

               await tabTo(page, 'edit-list');
               await tab.keyboard.press('Enter');
               assert.equal((await focused(page)).id, 'editor-text');
               await tab.keyboard.down('Control');
               await tab.keyboard.press('End');
               await tab.keyboard.up('Control');
               // The sample ends with a line break: the new line goes after it.
               await tab.keyboard.type('13560000\n');
               await tabTo(page, 'editor-keep');
               await tab.$eval('#status', (element) => (element.textContent = ''));
               await tab.keyboard.press('Enter');
               await tab.waitForFunction(
                   () => document.getElementById('alert').textContent ||
                       document.getElementById('status').textContent);
               assert.equal(await page.alert(), '');
               assert.equal(await page.status(), 'Список кварцев сохранён в браузере.');
               assert.equal(await tab.$eval('#editor', (editor) => editor.hidden), true);
               assert.equal(
                   await tab.$eval('#crystal-list li:last-child', (item) => item.textContent),
                   '13560000');
               // The focus goes back to the button that opened the editor.
               assert.equal((await focused(page)).id, 'edit-list');
           } finally {
               await page.close();
           }
       });
});
