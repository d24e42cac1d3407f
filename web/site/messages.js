// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// The page's two message regions: the alert, which a screen reader reads at
// once (a failure, as the windows' error box shows it), and the status line,
// read when the reader is idle (what the page has just done).
export class Messages {
    constructor(alertRegion, statusRegion) {
        this.alertRegion = alertRegion;
        this.statusRegion = statusRegion;
    }

    // Shows text as the one alert, replacing the one before.
    alert(text) {
        // Emptied first, so that the same text twice is read twice.
        this.alertRegion.textContent = '';
        this.alertRegion.textContent = text;
    }

    // Shows text in the status line; the alert stays as it was.
    status(text) {
        this.statusRegion.textContent = '';
        this.statusRegion.textContent = text;
    }

    // Empties the alert region (after what it said is no longer so).
    clearAlert() { this.alertRegion.textContent = ''; }
}
