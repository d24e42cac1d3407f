// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// Runs the browser tests given (default: every *.test.mjs here), two files
// at a time, each with a Chromium of its own; the exit status is 1 when any
// test failed.
import {readdirSync} from 'node:fs';
import path from 'node:path';
import {run} from 'node:test';
import {spec} from 'node:test/reporters';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const files = process.argv.length > 2 ? process.argv.slice(2).map((file) => path.resolve(file)) :
                                        readdirSync(here)
                                            .filter((file) => file.endsWith('.test.mjs'))
                                            .map((file) => path.join(here, file));

const stream = run({files, concurrency: 2});
stream.on('test:fail', () => {
    process.exitCode = 1;
});
stream.compose(new spec()).pipe(process.stdout);
