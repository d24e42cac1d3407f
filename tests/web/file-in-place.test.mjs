// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// Saving the list back into the file it was opened from (the File System
// Access API), and the download it falls back to when the browser refuses.
// Chromium's file picker cannot be answered from outside, so the test's
// picker hands the page a real file handle of the origin's own file system,
// which Chromium writes and locks as it does any other.
import assert from 'node:assert/strict';
import {describe, it} from 'node:test';

import {openSite} from './lib/page.mjs';
import {useSite} from './lib/suite.mjs';

const site = useSite();

// Writes text (one byte a character) into the origin's file Tampel.dat and
// makes the page's file picker choose it.
async function offerFile(page, text) {
    await page.page.evaluate(async (text) => {
        const folder = await navigator.storage.getDirectory();
        const handle = await folder.getFileHandle('Tampel.dat', {create: true});
        const writable = await handle.createWritable();
        await writable.write(Uint8Array.from(text, (c) => c.charCodeAt(0)));
        await writable.close();
        window.showOpenFilePicker = async () => [handle];
    }, text);
}

function fileText(page) {
    return page.page.evaluate(async () => {
        const folder = await navigator.storage.getDirectory();
        const file = await (await folder.getFileHandle('Tampel.dat')).getFile();
        return String.fromCharCode(...new Uint8Array(await file.arrayBuffer()));
    });
}

async function openAndEdit(page, text, added) {
    await offerFile(page, text);
    await page.page.click('#open-list');
    await page.page.waitForFunction(
        () => document.getElementById('list-source').textContent === 'Файл «Tampel.dat».');
    await page.page.click('#edit-list');
    await page.page.keyboard.down('Control');
    await page.page.keyboard.press('End');
    await page.page.keyboard.up('Control');
    await page.page.keyboard.type(added);
    await page.page.click('#editor-keep');
    await page.page.waitForFunction(
        () => document.getElementById('editor').hidden ||
            document.getElementById('alert').textContent);
    assert.equal(await page.alert(), '');
}

async function saveList(page) {
    await page.page.$eval('#status', (element) => (element.textContent = ''));
    await page.page.click('#save-list');
}

describe('the list saved where it was opened', () => {
    it('writes the file in place, as the editor writes it', async () => {
        const page = await openSite(site.browser, site.url);
        try {
            await openAndEdit(page, '27120000\n26665000\n', '13560000');
            await saveList(page);
            await page.page.waitForFunction(() => document.getElementById('status').textContent);
            assert.equal(await page.status(), 'Файл «Tampel.dat» записан.');
            assert.equal(await fileText(page), '27120000\r\n26665000\r\n13560000');
        } finally {
            await page.close();
        }
    });

    it('a file another part of the browser holds: refused, downloaded instead and said',
       async () => {
           const page = await openSite(site.browser, site.url);
           try {
               await openAndEdit(page, '27120000\r\n', '26665000\n');
               // A worker of the page takes the file's exclusive access handle.
               await page.page.evaluate(() => new Promise((resolve, reject) => {
                                            const code = `onmessage = async () => {
                       const folder = await navigator.storage.getDirectory();
                       const handle = await folder.getFileHandle('Tampel.dat');
                       self.lock = await handle.createSyncAccessHandle();
                       postMessage('locked');
                   };`;
                                            const worker =
                                                new Worker(URL.createObjectURL(new Blob([code])));
                                            window.lockingWorker = worker;
                                            worker.onmessage = () => resolve();
                                            worker.onerror = (event) =>
                                                reject(new Error(event.message));
                                            worker.postMessage('lock');
                                        }));
               const file = await page.download(() => saveList(page));
               assert.equal(file.name, 'Tampel.dat');
               assert.equal(file.bytes.toString('latin1'), '27120000\r\n26665000\r\n');
               assert.equal(
                   await page.alert(),
                   'Записать файл «Tampel.dat» на месте не удалось (файл занят): ' +
                       'список скачан как «Tampel.dat».');
               await page.page.evaluate(() => window.lockingWorker.terminate());
               await page.page.waitForFunction(async () => {
                   const folder = await navigator.storage.getDirectory();
                   try {
                       const writable =
                           await (await folder.getFileHandle('Tampel.dat')).createWritable();
                       await writable.abort();
                       return true;
                   } catch {
                       return false;
                   }
               });
               // The file is as it was.
               assert.equal(await fileText(page), '27120000\r\n');
           } finally {
               await page.close();
           }
       });
});
