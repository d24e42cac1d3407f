// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// The web edition's figures, side by side in one run: the worst case's search
// and report in Chromium against the same code built natively, the page's
// first paint from a local server, the site's size gzipped, and the slowest
// frame while the worst case's result list scrolls. It prints figures; it
// passes or fails nothing.
//   node bench/web/page-bench.mjs SITE NATIVE_BENCH
// SITE: the built site (tools/build-web); NATIVE_BENCH: the native program
// (build/bench/tampel_web_find_bench). Needs tests/web's npm packages.
import {execFileSync} from 'node:child_process';
import {readdirSync, readFileSync, statSync} from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {gzipSync} from 'node:zlib';

import {launchBrowser} from '../../tests/web/lib/browser.mjs';
import {openSite} from '../../tests/web/lib/page.mjs';
import {serveSite} from '../../tests/web/lib/static-server.mjs';

const [siteFolder, nativeBench] = process.argv.slice(2);
if (!siteFolder || !nativeBench) {
    console.error('usage: node bench/web/page-bench.mjs SITE NATIVE_BENCH');
    process.exit(2);
}
const root = fileURLToPath(new URL('../..', import.meta.url));
const worstCase = path.join(root, 'bench/worst-case.dat');
const kRuns = 9;

const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
const ms = (value) => `${value.toFixed(2)} ms`;

// The search and report timed inside the module, warmed up first.
async function browserSearch(browser, url) {
    const page = await openSite(browser, url);
    try {
        const list = [...readFileSync(worstCase)];
        return await page.page.evaluate(async (list, runs) => {
            const {default: createTampel} = await import('./tampel.js');
            const tampel = await createTampel();
            tampel.loadList(Uint8Array.from(list));
            tampel.timeFind('465000', '500000', {}, runs);
            return tampel.timeFind('465000', '500000', {}, runs);
        }, list, kRuns);
    } finally {
        await page.close();
    }
}

function nativeSearch() {
    return JSON.parse(execFileSync(nativeBench, ['--runs', String(kRuns)], {encoding: 'utf8'}));
}

// First paint of a first visit (a new context: nothing cached, no offline
// copy), the median and the slowest of several.
async function firstPaint(browser, url) {
    const paints = [];
    for (let i = 0; i < kRuns; ++i) {
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        await page.goto(url, {waitUntil: 'load'});
        paints.push(await page.evaluate(() => new Promise((resolve) => {
                                            new PerformanceObserver((entries) => {
                                                const paint = entries.getEntries().find(
                                                    (entry) => entry.name === 'first-paint' ||
                                                        entry.name === 'first-contentful-paint');
                                                if (paint)
                                                    resolve(paint.startTime);
                                            }).observe({type: 'paint', buffered: true});
                                        })));
        await context.close();
    }
    return {median: median(paints), slowest: Math.max(...paints)};
}

// Each file of the site gzipped at the strongest level.
function sizes() {
    const files = [];
    const walk = (folder) => {
        for (const name of readdirSync(folder)) {
            const file = path.join(folder, name);
            if (statSync(file).isDirectory())
                walk(file);
            else
                files.push(file);
        }
    };
    walk(siteFolder);
    return files.map((file) => {
        const bytes = readFileSync(file);
        return {
            name: path.relative(siteFolder, file),
            bytes: bytes.length,
            gzipped: gzipSync(bytes, {level: 9}).length,
        };
    });
}

// Scrolls the worst case's result list from top to bottom in big steps, one
// a frame, as a fling does, and then back in small ones, as a wheel does;
// gives the frames' intervals and the page's own work in each (its render,
// style and layout, forced at the frame's end).
async function scrolling(browser, url) {
    const page =
        await openSite(browser, url, {filePicker: false, viewport: {width: 1280, height: 800}});
    try {
        await page.openListFile(worstCase);
        await page.find({deviation: '500000'});
        return await page.page.evaluate(
            () => new Promise((resolve) => {
                const list = document.getElementById('result-list');
                const intervals = [];
                const work = [];
                const steps = [];
                const fling = list.scrollHeight / 300;
                for (let i = 0; i < 300; ++i)
                    steps.push(fling);
                for (let i = 0; i < 300; ++i)
                    steps.push(-120);
                let last = 0;
                const frame = (time) => {
                    if (last)
                        intervals.push(time - last);
                    last = time;
                    const start = performance.now();
                    list.scrollTop += steps.shift();
                    list.dispatchEvent(new Event('scroll'));
                    list.querySelector('[role=option]').getBoundingClientRect();
                    work.push(performance.now() - start);
                    if (steps.length)
                        requestAnimationFrame(frame);
                    else
                        resolve({intervals, work});
                };
                requestAnimationFrame(frame);
            }));
    } finally {
        await page.close();
    }
}

const server = await serveSite(path.resolve(siteFolder));
const chromium = await launchBrowser();
try {
    const inBrowser = await browserSearch(chromium.browser, server.url);
    const native = nativeSearch();
    const paint = await firstPaint(chromium.browser, server.url);
    const files = sizes();
    const frames = await scrolling(chromium.browser, server.url);

    console.log('Worst-case search and report (990,011 rows), median of', kRuns, 'runs:');
    console.log(
        `  Chromium (WebAssembly) ${ms(inBrowser.medianMs)} (fastest ${ms(inBrowser.minMs)}), ` +
        `${inBrowser.rowCount} rows, report ${inBrowser.reportBytes} bytes`);
    console.log(
        `  native                 ${ms(native.medianMs)} (fastest ${ms(native.minMs)}), ` +
        `${native.rowCount} rows, report ${native.reportBytes} bytes`);
    console.log(`  ratio                  ${
        (inBrowser.medianMs / native.medianMs).toFixed(2)} x (target <= 1.5 x)`);
    console.log(
        `First paint from ${server.url}, first visit: median ${ms(paint.median)}, ` +
        `slowest ${ms(paint.slowest)} of ${kRuns} (target <= 150 ms)`);
    console.log('Sizes (bytes, gzipped -9):');
    const icons = files.filter((file) => file.name.startsWith('icons/'));
    const served = files.filter((file) => !file.name.startsWith('icons/'));
    for (const file of [...served, ...icons])
        console.log(`  ${file.name.padEnd(24)} ${String(file.bytes).padStart(8)} ${
            String(file.gzipped).padStart(8)}`);
    const total = (list) => list.reduce((sum, file) => sum + file.gzipped, 0);
    console.log(
        `  module + page + sample list: ${(total(served) / 1024).toFixed(1)} KiB gzipped ` +
        `(target <= 150 KB); icons ${(total(icons) / 1024).toFixed(1)} KiB`);
    const sorted = [...frames.intervals].sort((a, b) => a - b);
    console.log(
        `Scrolling the worst case, ${frames.work.length} frames: slowest frame interval ` +
        `${ms(sorted.at(-1))} (median ${ms(median(sorted))}); slowest page work in a frame ` +
        `${ms(Math.max(...frames.work))} (target: no frame over 16 ms)`);
} finally {
    await chromium.close();
    await server.close();
}
