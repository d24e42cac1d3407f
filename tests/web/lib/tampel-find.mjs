// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// tampel-find (TAMPEL_FIND) run over a list file and a search.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';

import {given} from './suite.mjs';

// The fields' defaults and tampel-find's: the low side, the list's order.
export const kDefaultSearch = {
    intermediate: '465000',
    deviation: '500',
    side: 'low',
    order: 'natural'
};

// tampel-find's answer for the list at listPath, a search (kDefaultSearch's
// keys) and format (report, csv or json): {status, stdout: its bytes,
// message: what it says on standard error, without its name}.
export function tampelFind(listPath, search, format = 'report') {
    const run = spawnSync(
        given('TAMPEL_FIND'),
        [
            '--if', search.intermediate, '--deviation', search.deviation, '--side', search.side,
            '--sort', search.order, '--format', format, listPath
        ],
        {maxBuffer: 1 << 30});
    assert.equal(run.error, undefined);
    return {
        status: run.status,
        stdout: run.stdout,
        message: run.stderr.toString().replace(/^tampel-find: /, '').trimEnd(),
    };
}
