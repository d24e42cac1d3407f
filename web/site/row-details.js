// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// A result row's details (harmonic, n × TX − IF, deviation): in a tooltip by
// the row under the pointer, the finger or the focus, and in the line under
// the list, which a screen reader reads.
export class RowDetails {
    // details(row) -> {text} or null; tooltip: the tooltip element; line: the
    // output under the list.
    constructor(details, tooltip, line) {
        this.details = details;
        this.tooltip = tooltip;
        this.line = line;
    }

    // Shows row's details by rowElement (when it is in sight) and in the line.
    show(row, rowElement) {
        const details = this.details(row);
        const text = details ? details.text : '';
        this.line.textContent = text;
        this.point(text, rowElement);
    }

    // Shows row's details in the tooltip only (the pointer resting on a row).
    hover(row, rowElement) {
        const details = this.details(row);
        this.point(details ? details.text : '', rowElement);
    }

    point(text, rowElement) {
        if (!text || !rowElement) {
            this.hide();
            return;
        }
        this.tooltip.textContent = text;
        this.tooltip.hidden = false;
        const parent = this.tooltip.offsetParent || document.body;
        const parentBox = parent.getBoundingClientRect();
        const box = rowElement.getBoundingClientRect();
        const width = this.tooltip.offsetWidth;
        const left =
            Math.max(0, Math.min(box.left - parentBox.left + 16, parent.clientWidth - width));
        this.tooltip.style.left = `${left}px`;
        this.tooltip.style.top = `${box.bottom - parentBox.top + 2}px`;
    }

    hide() { this.tooltip.hidden = true; }

    // Forgets the details shown (a new search).
    clear() {
        this.line.textContent = '';
        this.hide();
    }
}
