// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// The result list of the worst case, 990,011 rows: only the rows in sight in
// the document, every row reachable, each row's details on hover and touch;
// and the page at 360 px wide, one column, nothing wider than the screen.
import assert from 'node:assert/strict';
import path from 'node:path';
import {describe, it} from 'node:test';

import {openSite} from './lib/page.mjs';
import {kRoot, useSite} from './lib/suite.mjs';
import {kDefaultSearch, tampelFind} from './lib/tampel-find.mjs';

const site = useSite();
const kWorstCase = path.join(kRoot, 'bench/worst-case.dat');
const kWorstSearch = {
    ...kDefaultSearch,
    deviation: '500000'
};

// The report lines as the result list shows them.
function rowsOfReport(report) {
    return new TextDecoder('windows-1251').decode(report).split('\r\n').slice(0, -1).map((line) => {
        const pair = /^RX->(\d+) +TX->(\d+)$/.exec(line);
        return pair ? `${pair[1]} / ${pair[2]}` : line.replace(/^ {7}/, '');
    });
}

// The rows in the document: [{row, text, left, top, bottom}], in sight or not.
function rowsInDocument(page) {
    return page.page.$$eval(
        '#result-list [role=option]:not([hidden])', (rows) => rows.map((row) => {
            const box = row.getBoundingClientRect();
            return {
                row: Number(row.dataset.row),
                text: row.textContent,
                left: box.left,
                top: box.top,
                bottom: box.bottom
            };
        }));
}

describe('the result list of the worst case', () => {
    it('holds only the rows in sight, each the report\'s, from the first to the last', async () => {
        const page = await openSite(site.browser, site.url, {filePicker: false});
        try {
            await page.openListFile(kWorstCase);
            await page.find(kWorstSearch);
            const expected = rowsOfReport(tampelFind(kWorstCase, kWorstSearch).stdout);
            assert.equal(expected.length, 990011);
            const view = await page.page.$eval('#result-list', (list) => {
                const box = list.getBoundingClientRect();
                return {top: box.top, bottom: box.bottom};
            });
            const check = async () => {
                const rows = await rowsInDocument(page);
                assert.ok(
                    rows.length > 0 && rows.length < 100, `${rows.length} rows in the document`);
                for (const {row, text} of rows)
                    assert.equal(text, expected[row], `row ${row}`);
                // The rows follow one another with no gap and fill the view.
                for (let i = 1; i < rows.length; ++i)
                    assert.equal(rows[i].row, rows[i - 1].row + 1);
                // (within the list's border and a rounding)
                assert.ok(rows[0].top <= view.top + 2 && rows.at(-1).bottom >= view.bottom - 2);
                return rows;
            };
            assert.equal((await check())[0].row, 0);
            await page.page.focus('#result-list');
            await page.page.keyboard.press('End');
            assert.equal((await check()).at(-1).row >= expected.length - 1, true);
            // Halfway down by scrolling, as a wheel or a finger does.
            await page.page.$eval('#result-list', (list) => {
                list.scrollTop = list.scrollHeight / 2;
            });
            await page.page.waitForFunction(() => {
                const first =
                    Number(document.querySelector('#result-list [role=option]').dataset.row);
                return first > 400000 && first < 600000;
            });
            // Any render the scroll asked for has run two frames later.
            await page.page.evaluate(
                () => new Promise(
                    (done) => requestAnimationFrame(() => requestAnimationFrame(done))));
            await check();
            assert.deepEqual(page.errors, []);
        } finally {
            await page.close();
        }
    });

    it('gives a row\'s details on hover and on touch', async () => {
        const page = await openSite(
            site.browser, site.url, {viewport: {width: 800, height: 700, hasTouch: true}});
        try {
            await page.find();
            const pairRow = async (index) => {
                const rows = await rowsInDocument(page);
                return rows.find((row) => row.row === index);
            };
            const details =
                /^(\d+) × (\d+) − 465000 = (\d+) Гц; RX (\d+) Гц; отклонение [+-]?\d+ Гц$/;
            const hovered = await pairRow(1);
            await page.page.mouse.move(hovered.left + 20, (hovered.top + hovered.bottom) / 2);
            await page.page.waitForFunction(() => !document.getElementById('row-tooltip').hidden);
            const [rx, tx] = hovered.text.split(' / ');
            const shown = details.exec(await page.text('#row-tooltip'));
            assert.ok(shown);
            assert.deepEqual([shown[2], shown[4]], [tx, rx]);
            await page.page.mouse.move(1, 1);
            await page.page.waitForFunction(() => document.getElementById('row-tooltip').hidden);

            const touched = await pairRow(2);
            await page.page.touchscreen.tap(touched.left + 20, (touched.top + touched.bottom) / 2);
            await page.page.waitForFunction(() => !document.getElementById('row-tooltip').hidden);
            const [touchedRx, touchedTx] = touched.text.split(' / ');
            const line = details.exec(await page.text('#row-details'));
            assert.ok(line);
            assert.deepEqual([line[2], line[4]], [touchedTx, touchedRx]);
            assert.equal(
                await page.page.$eval('[aria-selected=true]', (row) => row.dataset.row), '2');
        } finally {
            await page.close();
        }
    });
});

describe('at 360 px wide', () => {
    it('one column, no side scrolling, every control within the screen', async () => {
        const page = await openSite(
            site.browser, site.url,
            {viewport: {width: 360, height: 740, isMobile: true, hasTouch: true}});
        try {
            await page.find();
            const layout = await page.page.evaluate(() => {
                const box = (selector) => document.querySelector(selector).getBoundingClientRect();
                return {
                    scrollWidth: document.documentElement.scrollWidth,
                    sections: ['.search', '.results', '.crystals'].map((selector) => {
                        const {left, right, top, bottom} = box(selector);
                        return {left, right, top, bottom};
                    }),
                    controls: [...document.querySelectorAll('button, input, select')]
                                  .filter((control) => control.offsetParent !== null)
                                  .map((control) => {
                                      const {left, right, height} = control.getBoundingClientRect();
                                      return {id: control.id, left, right, height};
                                  }),
                };
            });
            assert.ok(layout.scrollWidth <= 360, `${layout.scrollWidth} px wide`);
            for (let i = 1; i < layout.sections.length; ++i) {
                assert.ok(
                    layout.sections[i].top >= layout.sections[i - 1].bottom, 'one below another');
                assert.equal(layout.sections[i].left, layout.sections[0].left);
            }
            for (const control of layout.controls) {
                assert.ok(
                    control.left >= 0 && control.right <= 360, `#${control.id} off the screen`);
                // Big enough for a finger.
                assert.ok(control.height >= 44, `#${control.id} ${control.height} px high`);
            }
        } finally {
            await page.close();
        }
    });
});
