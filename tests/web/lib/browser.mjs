// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// Debian's headless Chromium under puppeteer-core, with a profile of its own
// that is removed when the browser closes.
import {mkdtemp, rm} from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export const kChromium = process.env.CHROMIUM || '/usr/bin/chromium';

// Resolves to {browser, close()}; close() ends the browser and removes its
// profile.
export async function launchBrowser() {
    const profile = await mkdtemp(path.join(os.tmpdir(), 'tampel-chromium-'));
    const args = [
        '--headless',
        '--disable-gpu',
        '--disable-quic',
        '--no-first-run',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
        `--user-data-dir=${profile}`,
    ];
    // Chromium's sandbox cannot start as root; a normal user keeps it.
    if (process.getuid() === 0)
        args.push('--no-sandbox');
    const browser = await puppeteer.launch(
        {executablePath: kChromium, headless: true, args, protocolTimeout: 10 * 60 * 1000});
    return {
        browser,
        close: async () => {
            await browser.close();
            await rm(profile, {recursive: true, force: true});
        },
    };
}
