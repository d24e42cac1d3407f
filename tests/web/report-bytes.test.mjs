// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// The page's report, CSV and JSON, byte for byte against tampel-find over the
// same list, fields, side and order; the messages of bad fields and of a bad
// list line as tampel-find gives them.
import assert from 'node:assert/strict';
import {mkdtemp, readFile, rm, writeFile} from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';

import {openSite} from './lib/page.mjs';
import {kRoot, useSite} from './lib/suite.mjs';
import {kDefaultSearch, tampelFind} from './lib/tampel-find.mjs';

const site = useSite();
let scratch;
let lists;

before(async () => {
    scratch = await mkdtemp(path.join(os.tmpdir(), 'tampel-report-bytes-'));
    const sample = await readFile(path.join(kRoot, 'examples/Tampel.dat'));
    const worst = await readFile(path.join(kRoot, 'bench/worst-case.dat'));
    const toLf = (bytes) =>
        Buffer.from(bytes.toString('latin1').replaceAll('\r\n', '\n'), 'latin1');
    const files = {
        'sample.dat': sample,
        'worst-case.dat': worst,
        'sample-lf.dat': toLf(sample),
        // Hexadecimal and signed forms, blanks before, no line break at the end.
        'forms.dat':
            Buffer.from('$19E5A38\r\n  26740000\r\n0x19741D0\r\n+27205000\r\n6915000', 'latin1'),
        'bad-line.dat': Buffer.from('27120000\r\n26665000\r\n46x5000\r\n27205000\r\n', 'latin1'),
        'blank-line.dat': Buffer.from('27120000\n\n26665000\n', 'latin1'),
    };
    lists = {};
    for (const [name, bytes] of Object.entries(files)) {
        lists[name] = path.join(scratch, name);
        await writeFile(lists[name], bytes);
    }
});

after(async () => {
    if (scratch)
        await rm(scratch, {recursive: true, force: true});
});

// Each case: the list opened (null: the sample the page starts with) and the
// search; the page's three files must be tampel-find's.
const kCases = [
    {title: 'the sample list at the fields\' defaults', list: null},
    {title: 'the sample list opened from a file, CR LF', list: 'sample.dat'},
    {title: 'the sample list with LF line breaks', list: 'sample-lf.dat'},
    {title: 'the high side', list: 'sample.dat', search: {side: 'high', deviation: '20000'}},
    {
        title: 'deviation order, wide deviation',
        list: 'sample.dat',
        search: {order: 'deviation', deviation: '300000'}
    },
    {
        title: 'hexadecimal fields and list lines, a last line without a break',
        list: 'forms.dat',
        search: {intermediate: ' $71868', deviation: '0x3E8'}
    },
    {title: 'the worst case: 990,011 rows', list: 'worst-case.dat', search: {deviation: '500000'}},
    {
        title: 'the worst case, high side in deviation order',
        list: 'worst-case.dat',
        search: {deviation: '500000', side: 'high', order: 'deviation'}
    },
];

describe('report, CSV and JSON as tampel-find writes them', () => {
    for (const testCase of kCases) {
        it(testCase.title, async () => {
            const page = await openSite(site.browser, site.url, {filePicker: false});
            try {
                const search = {...kDefaultSearch, ...testCase.search};
                const list = testCase.list ? lists[testCase.list] : lists['sample.dat'];
                if (testCase.list) {
                    await page.openListFile(list);
                    assert.equal(await page.alert(), '');
                }
                await page.find(search);
                assert.equal(await page.alert(), '');
                const kFiles = [
                    {button: '#save-report', name: 'noname.tmv', format: 'report'},
                    {button: '#export-csv', name: 'noname.csv', format: 'csv'},
                    {button: '#export-json', name: 'noname.json', format: 'json'},
                ];
                for (const {button, name, format} of kFiles) {
                    const expected = tampelFind(list, search, format);
                    assert.equal(expected.status, 0);
                    assert.ok(expected.stdout.length > 0);
                    const saved = await page.download(() => page.page.click(button));
                    assert.equal(saved.name, name);
                    assert.ok(saved.bytes.equals(expected.stdout), `${format} bytes differ`);
                }
                assert.deepEqual(page.errors, []);
            } finally {
                await page.close();
            }
        });
    }
});

describe('bad input says what tampel-find says', () => {
    const kBadFields = [
        {intermediate: '46x5000'},
        {deviation: ''},
        {deviation: '500 '},
        {intermediate: '99999999999'},
        {intermediate: '465000', deviation: '$'},
    ];
    for (const fields of kBadFields) {
        it(`fields ${JSON.stringify(fields)}`, async () => {
            const page = await openSite(site.browser, site.url, {filePicker: false});
            try {
                const search = {...kDefaultSearch, ...fields};
                const expected = tampelFind(lists['sample.dat'], search, 'report');
                assert.equal(expected.status, 1);
                // A search that runs to its end first: the save stays offered
                // after the bad one and holds an empty report, as tampel-find's.
                await page.find();
                await page.find(search);
                assert.equal(await page.alert(), expected.message);
                assert.equal(
                    await page.page.$$eval(
                        '#result-list [role=option]:not([hidden])', (rows) => rows.length),
                    0);
                const report = await page.download(() => page.page.click('#save-report'));
                assert.ok(report.bytes.equals(expected.stdout));
                for (const button of ['#export-csv', '#export-json'])
                    assert.equal(await page.page.$eval(button, (b) => b.disabled), true);
                const invalid = fields.intermediate && fields.intermediate !== '465000' ?
                    '#intermediate' :
                    '#deviation';
                assert.equal(
                    await page.page.$eval(invalid, (field) => field.getAttribute('aria-invalid')),
                    'true');
            } finally {
                await page.close();
            }
        });
    }

    const kBadLists = [
        {list: 'bad-line.dat', line: 3},
        {list: 'blank-line.dat', line: 2},
    ];
    for (const {list, line} of kBadLists) {
        it(`a list with a bad line: ${list}`, async () => {
            const page = await openSite(site.browser, site.url, {filePicker: false});
            try {
                const expected = tampelFind(lists[list], kDefaultSearch, 'report');
                assert.equal(expected.status, 1);
                await page.openListFile(lists[list]);
                assert.equal(
                    await page.alert(), `Файл «${list}», строка ${line}: ${expected.message}`);
                // The list kept before, the sample, is the one searched.
                await page.find();
                const report = await page.download(() => page.page.click('#save-report'));
                assert.ok(report.bytes.equals(
                    tampelFind(lists['sample.dat'], kDefaultSearch, 'report').stdout));
            } finally {
                await page.close();
            }
        });
    }
});
