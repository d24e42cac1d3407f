// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// The page in a fresh browser context (its own storage), worked as a user
// works it, with the files it offers caught as Chromium saves them.
import {mkdtemp, readFile, rm} from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';

// How long a wait may last before the page is taken to hang: far beyond any
// machine's load.
export const kHangMs = 10 * 60 * 1000;

// Opens url in a new browser context and waits until the page has started.
// options.filePicker false: the page sees a browser without the File System
// Access API, as Firefox and Safari are (its file input then opens lists, and
// puppeteer can answer that; it cannot answer the API's picker).
// Resolves to a SitePage.
export async function openSite(browser, url, options = {}) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const folder = await mkdtemp(path.join(os.tmpdir(), 'tampel-downloads-'));
    const site = new SitePage(browser, context, page, folder);
    await site.init(options);
    await site.goto(url);
    return site;
}

export class SitePage {
    constructor(browser, context, page, folder) {
        this.browser = browser;
        this.context = context;
        this.page = page;
        this.folder = folder;
        this.errors = [];
    }

    async init(options) {
        // Conditions are awaited, never timed: this only ends a page that hangs.
        this.page.setDefaultTimeout(kHangMs);
        this.page.on('pageerror', (error) => this.errors.push(error.message));
        if (options.filePicker === false)
            await this.page.evaluateOnNewDocument(() => {
                delete window.showOpenFilePicker;
                delete Window.prototype.showOpenFilePicker;
            });
        if (options.viewport)
            await this.page.setViewport(options.viewport);
        this.session = await this.browser.target().createCDPSession();
        await this.session.send('Browser.setDownloadBehavior', {
            behavior: 'allowAndName',
            browserContextId: this.context.id,
            downloadPath: this.folder,
            eventsEnabled: true,
        });
    }

    // Loads url and waits until the page says it is ready or failed.
    async goto(url) {
        await this.page.goto(url);
        await this.started();
    }

    async reload() {
        await this.page.reload();
        await this.started();
    }

    started() { return this.page.waitForFunction(() => document.documentElement.dataset.state); }

    state() { return this.page.evaluate(() => document.documentElement.dataset.state); }

    async close() {
        await this.session.detach();
        await this.context.close();
        await rm(this.folder, {recursive: true, force: true});
    }

    text(selector) { return this.page.$eval(selector, (element) => element.textContent); }

    alert() { return this.text('#alert'); }

    status() { return this.text('#status'); }

    // Replaces a field's text by typing, as a user does.
    async typeInto(selector, text) {
        await this.page.focus(selector);
        await this.page.$eval(selector, (element) => element.select());
        await this.page.keyboard.press('Backspace');
        if (text)
            await this.page.keyboard.type(text);
    }

    // Fills the fields and options, presses "Найти" and waits for its answer
    // (the status with the pairs found, or an alert).
    async find({intermediate = '465000', deviation = '500', side = 'low', order = 'natural'} = {}) {
        await this.typeInto('#intermediate', intermediate);
        await this.typeInto('#deviation', deviation);
        await this.page.select('#side', side);
        await this.page.select('#order', order);
        await this.page.$eval('#status', (element) => (element.textContent = ''));
        await this.page.$eval('#alert', (element) => (element.textContent = ''));
        await this.page.click('#find');
        await this.page.waitForFunction(
            () => document.getElementById('status').textContent.startsWith('Найдено') ||
                document.getElementById('alert').textContent);
    }

    // Opens the crystal list file at filePath through the page's file input;
    // resolves when the page has taken it or named its bad line.
    async openListFile(filePath) {
        const name = path.basename(filePath);
        const [chooser] =
            await Promise.all([this.page.waitForFileChooser(), this.page.click('#open-list')]);
        await chooser.accept([filePath]);
        await this.page.waitForFunction(
            (name) => document.getElementById('list-source').textContent === `Файл «${name}».` ||
                document.getElementById('alert').textContent.startsWith(`Файл «${name}»`),
            {}, name);
    }

    // Runs action (which makes the page offer a file) and resolves to the
    // file as Chromium saved it: {name: the name offered, bytes}.
    async download(action) {
        const session = this.session;
        const saved = new Promise((resolve, reject) => {
            let begun = null;
            const willBegin = (event) => {
                begun = begun || event;
            };
            const progress = (event) => {
                if (!begun || event.guid !== begun.guid || event.state === 'inProgress')
                    return;
                session.off('Browser.downloadWillBegin', willBegin);
                session.off('Browser.downloadProgress', progress);
                if (event.state === 'completed')
                    resolve(begun);
                else
                    reject(new Error(`download of ${begun.suggestedFilename}: ${event.state}`));
            };
            session.on('Browser.downloadWillBegin', willBegin);
            session.on('Browser.downloadProgress', progress);
        });
        const [begun] = await Promise.all([saved, action()]);
        // allowAndName saves each download under its guid.
        return {
            name: begun.suggestedFilename,
            bytes: await readFile(path.join(this.folder, begun.guid)),
        };
    }
}
