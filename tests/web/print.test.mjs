// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// The printed report, as Chromium prints it to PDF and pdftotext reads it
// back: the heading, the two fields as they stand and every report line, on
// as many pages as they take.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdtemp, rm, writeFile} from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';

import {openSite} from './lib/page.mjs';
import {kRoot, useSite} from './lib/suite.mjs';
import {kDefaultSearch, tampelFind} from './lib/tampel-find.mjs';

const site = useSite();
const kSample = path.join(kRoot, 'examples/Tampel.dat');
let scratch;

before(async () => {
    scratch = await mkdtemp(path.join(os.tmpdir(), 'tampel-print-'));
});

after(async () => {
    if (scratch)
        await rm(scratch, {recursive: true, force: true});
});

// The PDF's text, one trimmed line each, blank lines left out; and its pages.
async function printed(page) {
    const pdf = path.join(scratch, `${Math.random().toString(36).slice(2)}.pdf`);
    await writeFile(pdf, await page.page.pdf({format: 'A4'}));
    const text = execFileSync('pdftotext', ['-layout', pdf, '-'], {encoding: 'utf8'});
    const info = execFileSync('pdfinfo', [pdf], {encoding: 'utf8'});
    return {
        lines: text.split(/\r?\n|\f/).map((line) => line.trim()).filter((line) => line),
        pages: Number(/^Pages:\s+(\d+)/m.exec(info)[1]),
    };
}

// What the page must print: the heading, the fields as typed, the report.
function expectedLines(intermediate, deviation, report) {
    const lines = report.toString('latin1') === '' ?
        [] :
        new TextDecoder('windows-1251').decode(report).split('\r\n').slice(0, -1);
    return [
        'Подбор кварцев :',
        `Промежуточная частота (Гц) :${intermediate}`,
        `Допустимое отклонение (Гц) :${deviation}`,
        ...lines.map((line) => line.trim().replace(/\s+/g, ' ')),
    ];
}

const collapse = (lines) => lines.map((line) => line.replace(/\s+/g, ' '));

describe('the printed report', () => {
    it('one page: the heading, the fields and the report lines', async () => {
        const page = await openSite(site.browser, site.url);
        try {
            await page.find();
            const {lines, pages} = await printed(page);
            assert.equal(pages, 1);
            assert.deepEqual(
                collapse(lines),
                expectedLines('465000', '500', tampelFind(kSample, kDefaultSearch).stdout));
            // The text is in the page only while it prints.
            assert.equal(await page.page.$eval('#print-view', (view) => view.childElementCount), 0);
        } finally {
            await page.close();
        }
    });

    it('many pages: every line, none cut', async () => {
        const page = await openSite(site.browser, site.url);
        try {
            const search = {...kDefaultSearch, deviation: '300000', order: 'deviation'};
            await page.find(search);
            const {lines, pages} = await printed(page);
            const expected = expectedLines('465000', '300000', tampelFind(kSample, search).stdout);
            assert.ok(expected.length > 200);
            assert.ok(pages > 2, `${pages} pages`);
            assert.deepEqual(collapse(lines), expected);
        } finally {
            await page.close();
        }
    });

    it('the fields as they stand, not as searched; a failed search prints no line', async () => {
        const page = await openSite(site.browser, site.url);
        try {
            await page.find();
            await page.typeInto('#deviation', '5 0 0');
            let {lines} = await printed(page);
            assert.deepEqual(
                collapse(lines),
                expectedLines('465000', '5 0 0', tampelFind(kSample, kDefaultSearch).stdout));
            await page.find({intermediate: '46x5000'});
            ({lines} = await printed(page));
            assert.deepEqual(collapse(lines), expectedLines('46x5000', '500', Buffer.alloc(0)));
        } finally {
            await page.close();
        }
    });
});
