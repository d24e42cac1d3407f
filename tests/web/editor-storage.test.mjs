// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// The crystal list's editor: its text checked by the list's rules before it
// is kept, kept across a reload, saved as the editor writes it; the warning
// before unkept work is closed; storage that is full or missing.
import assert from 'node:assert/strict';
import {readFile, writeFile} from 'node:fs/promises';
import path from 'node:path';
import {describe, it} from 'node:test';

import {openSite} from './lib/page.mjs';
import {serveSite} from './lib/static-server.mjs';
import {given, kRoot, useSite} from './lib/suite.mjs';
import {kDefaultSearch, tampelFind} from './lib/tampel-find.mjs';

const site = useSite();

const crystalRows = (page) =>
    page.page.$$eval('#crystal-list li', (items) => items.map((item) => item.textContent));

async function openEditor(page) {
    await page.page.click('#edit-list');
    await page.page.waitForFunction(() => !document.getElementById('editor').hidden);
}

// Replaces the editor's text by typing it (Enter for each line break).
async function typeList(page, text) {
    await page.typeInto('#editor-text', '');
    await page.page.keyboard.type(text);
}

async function keep(page) {
    await page.page.$eval('#alert', (element) => (element.textContent = ''));
    await page.page.$eval('#status', (element) => (element.textContent = ''));
    await page.page.click('#editor-keep');
    await page.page.waitForFunction(
        () => document.getElementById('alert').textContent ||
            document.getElementById('status').textContent);
}

// Resolves to whether reloading the page asked first (the beforeunload
// warning), then lets the reload go ahead.
async function reloadAsks(page) {
    let asked = false;
    const answer = async (dialog) => {
        asked = dialog.type() === 'beforeunload';
        await dialog.accept();
    };
    page.page.on('dialog', answer);
    await page.reload();
    page.page.off('dialog', answer);
    return asked;
}

describe('the editor', () => {
    it('shows the list, refuses a bad line naming it, keeps a good list across a reload',
       async () => {
           const page = await openSite(site.browser, site.url);
           try {
               const sample = (await readFile(path.join(kRoot, 'examples/Tampel.dat'), 'latin1'));
               await openEditor(page);
               assert.equal(
                   await page.page.$eval('#editor-text', (area) => area.value),
                   sample.replaceAll('\r\n', '\n'));
               const before = await crystalRows(page);

               await typeList(page, '27120000\n26665000\n2720500O\n4610000');
               await keep(page);
               assert.equal(
                   await page.alert(), 'Строка 3: \'2720500O\' is not a valid integer value.');
               // Said by the editor too, where the eyes are.
               assert.equal(await page.text('#editor-error'), await page.alert());
               assert.equal(
                   await page.page.$eval(
                       '#editor-text', (area) => area.getAttribute('aria-invalid')),
                   'true');
               assert.deepEqual(await crystalRows(page), before);
               assert.equal(
                   await page.page.evaluate(() => {
                       const area = document.activeElement;
                       return area.id === 'editor-text' &&
                           area.value.slice(area.selectionStart, area.selectionEnd);
                   }),
                   '2720500O');

               await page.page.keyboard.type('27205000');
               await keep(page);
               assert.equal(await page.alert(), '');
               assert.equal(await page.status(), 'Список кварцев сохранён в браузере.');
               assert.equal(await page.page.$eval('#editor', (editor) => editor.hidden), true);
               const kept = ['27120000', '26665000', '27205000', '4610000'];
               assert.deepEqual(await crystalRows(page), kept);

               assert.equal(await reloadAsks(page), false);
               assert.deepEqual(await crystalRows(page), kept);
               assert.equal(await page.text('#list-source'), 'Список из хранилища браузера.');
               // The search pairs the kept list.
               await page.find({deviation: '300000'});
               const report = await page.download(() => page.page.click('#save-report'));
               const listPath = path.join(page.folder, 'kept.dat');
               await writeFile(listPath, `${kept.join('\r\n')}\r\n`, 'latin1');
               const expected = tampelFind(listPath, {...kDefaultSearch, deviation: '300000'});
               assert.ok(expected.stdout.length > 0);
               assert.ok(report.bytes.equals(expected.stdout));
               assert.deepEqual(page.errors, []);
           } finally {
               await page.close();
           }
       });

    it('saves the list as the editor writes it: Windows-1251, CR LF, the last break as typed',
       async () => {
           const page = await openSite(site.browser, site.url);
           try {
               await openEditor(page);
               await typeList(page, '27120000\n $19DDE80\n13560000\n');
               await keep(page);
               const file = await page.download(() => page.page.click('#save-list'));
               assert.equal(file.name, 'Tampel.dat');
               assert.equal(file.bytes.toString('latin1'), '27120000\r\n $19DDE80\r\n13560000\r\n');
               assert.equal(await page.status(), 'Список скачан как «Tampel.dat».');
           } finally {
               await page.close();
           }
       });

    it('asks before a file opened takes the place of edits not kept', async () => {
        const page = await openSite(site.browser, site.url, {filePicker: false});
        try {
            await openEditor(page);
            await typeList(page, '13560000\n');
            const answers = [];
            page.page.on('dialog', async (dialog) => {
                answers.push(dialog.message());
                await dialog.dismiss();
            });
            // The click returns once the page's question has been answered.
            await page.page.click('#open-list');
            assert.deepEqual(
                answers, ['В редакторе есть несохранённые правки. Заменить их открытым файлом?']);
            assert.equal(await page.page.$eval('#editor-text', (area) => area.value), '13560000\n');
        } finally {
            await page.close();
        }
    });

    it('refuses a text longer than the list may be', async () => {
        const page = await openSite(site.browser, site.url);
        try {
            await openEditor(page);
            // 7,282 lines of "27120000\n": 65,538 bytes once saved with CR LF.
            await page.page.$eval(
                '#editor-text', (area) => (area.value = '27120000\n'.repeat(7282)));
            await keep(page);
            assert.equal(await page.alert(), 'Text exceeds memo capacity.');
            assert.equal(await page.page.$eval('#editor', (editor) => editor.hidden), false);
        } finally {
            await page.close();
        }
    });

    it('warns before edits not kept are lost, and cancel drops them', async () => {
        const page = await openSite(site.browser, site.url);
        try {
            await openEditor(page);
            await page.page.keyboard.type('13560000\n');
            assert.equal(await reloadAsks(page), true);
            // After the reload nothing is pending: cancel leaves nothing to warn of.
            await openEditor(page);
            await page.page.keyboard.type('13560000\n');
            await page.page.click('#editor-cancel');
            assert.equal(await reloadAsks(page), false);
        } finally {
            await page.close();
        }
    });
});

// Uses up the origin's real storage quota.
function fillStorage(page) {
    return page.page.evaluate(() => {
        let chunk = 'x'.repeat(1 << 20);
        for (let i = 0; chunk.length > 0; ++i) {
            try {
                localStorage.setItem(`filler-${i}`, chunk);
            } catch {
                chunk = chunk.slice(0, chunk.length >> 1);
            }
        }
    });
}

// Uses up the storage, then keeps text from the editor.
async function keepWithStorageFull(page, text) {
    await fillStorage(page);
    await openEditor(page);
    await typeList(page, text);
    await keep(page);
}

describe('storage that fails', () => {
    it('full: says so, keeps the list in the page, offers its file and warns until saved',
       async () => {
           const page = await openSite(site.browser, site.url);
           try {
               await keepWithStorageFull(page, '27120000\n26665000\n');
               assert.equal(
                   await page.alert(),
                   'Хранилище браузера заполнено: список кварцев остался только в памяти ' +
                       'страницы. Сохраните его в файл кнопкой «Сохранить в файл».');
               assert.deepEqual(await crystalRows(page), ['27120000', '26665000']);
               assert.equal(
                   await page.page.$eval('#save-list', (b) => b.classList.contains('offered')),
                   true);
               const file = await page.download(() => page.page.click('#save-list'));
               assert.equal(file.bytes.toString('latin1'), '27120000\r\n26665000\r\n');
               assert.equal(await reloadAsks(page), false);
           } finally {
               await page.close();
           }
       });

    it('full: a reload before the file save is warned of', async () => {
        const page = await openSite(site.browser, site.url);
        try {
            await keepWithStorageFull(page, '27120000\n');
            assert.match(
                await page.alert(), /^Хранилище браузера заполнено/);
            assert.equal(await reloadAsks(page), true);
        } finally {
            await page.close();
        }
    });

    it('full: a list opened from a file says so, and stays held by its file', async () => {
        const page = await openSite(site.browser, site.url, {filePicker: false});
        try {
            await fillStorage(page);
            const listPath = path.join(page.folder, 'stock.dat');
            await writeFile(listPath, '27120000\r\n26665000\r\n', 'latin1');
            await page.openListFile(listPath);
            assert.equal(
                await page.alert(),
                'Хранилище браузера заполнено: открытый список не сохранится в ' +
                    'браузере до следующего посещения; он остаётся в своём файле.');
            assert.deepEqual(await crystalRows(page), ['27120000', '26665000']);
            assert.equal(await reloadAsks(page), false);
        } finally {
            await page.close();
        }
    });

    it('missing (a page whose origin may keep nothing): says so and works in memory', async () => {
        // A sandboxed page has an origin of its own that may not store.
        const sandboxed = await serveSite(given('TAMPEL_SITE'), {
            headers: {
                'Content-Security-Policy': 'sandbox allow-scripts allow-downloads',
                'Access-Control-Allow-Origin': '*',
            },
        });
        const page = await openSite(site.browser, sandboxed.url);
        try {
            assert.equal(await page.state(), 'ready');
            assert.equal(
                await page.status(),
                'Хранилище браузера недоступно: изменённый список кварцев не ' +
                    'сохранится до следующего посещения. Сохраняйте его в файл.');
            await openEditor(page);
            await typeList(page, '27120000\n26665000');
            await keep(page);
            assert.match(
                await page.alert(),
                /^Хранилище браузера недоступно: список кварцев/);
            assert.deepEqual(await crystalRows(page), ['27120000', '26665000']);
            await page.find();
            assert.equal(await page.alert(), '');
        } finally {
            await page.close();
            await sandboxed.close();
        }
    });
});
