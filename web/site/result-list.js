// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// The result list: a list box of any number of rows in which only the rows in
// sight are in the document. Its scroll height stands for every row; past
// what browsers lay out, one pixel of scrolling stands for more than one pixel
// of rows.

// Browsers lay out boxes up to about 17 million pixels (Firefox's limit is
// the lowest); the spacer stays well below it.
const kMaxSpacerPx = 8000000;

export class ResultList {
    // element: the list box, holding .result-rows and .result-spacer.
    // source: {count, rows(first, count) -> string[]}.
    // onActive(row, rowElement): called when the active row changes or the list
    // gets the focus.
    constructor(element, onActive) {
        this.element = element;
        this.layer = element.querySelector('.result-rows');
        this.spacer = element.querySelector('.result-spacer');
        this.onActive = onActive;
        this.source = {count: 0, rows: () => []};
        this.active = -1;
        this.first = 0;
        this.slots = [];
        this.rowHeight = this.measureRowHeight();
        this.frame = 0;

        element.addEventListener('scroll', () => this.scheduleRender());
        element.addEventListener('keydown', (event) => this.keyDown(event));
        element.addEventListener('focus', () => {
            if (this.source.count > 0 && this.active < 0)
                this.setActive(this.firstVisibleRow());
            else
                this.reportActive();
        });
        element.addEventListener('click', (event) => {
            const row = this.rowOf(event.target);
            if (row >= 0)
                this.setActive(row);
        });
        new ResizeObserver(() => {
            this.rowHeight = this.measureRowHeight();
            this.layout();
        }).observe(element);
    }

    // Shows the rows of source from the top, with no active row.
    show(source) {
        this.source = source;
        this.active = -1;
        this.element.scrollTop = 0;
        this.layout();
    }

    // The row that a row element (or a node inside one) shows, or -1.
    rowOf(node) {
        const slot = node instanceof Element ? node.closest('[data-row]') : null;
        return slot && this.layer.contains(slot) ? Number(slot.dataset.row) : -1;
    }

    // The element that shows row, when row is in sight; else null.
    elementOf(row) {
        const slot = this.slots[row - this.first];
        return slot && !slot.hidden ? slot : null;
    }

    measureRowHeight() {
        const probe = document.createElement('div');
        probe.className = 'result-row';
        probe.textContent = '0';
        this.layer.append(probe);
        const height = probe.getBoundingClientRect().height || 20;
        probe.remove();
        return height;
    }

    layout() {
        const rowsPx = this.source.count * this.rowHeight;
        this.spacer.style.height = `${Math.min(rowsPx, kMaxSpacerPx)}px`;
        const wanted = Math.ceil(this.element.clientHeight / this.rowHeight) + 1;
        while (this.slots.length < wanted) {
            const slot = document.createElement('div');
            slot.className = 'result-row';
            slot.setAttribute('role', 'option');
            slot.id = `result-row-${this.slots.length}`;
            this.layer.append(slot);
            this.slots.push(slot);
        }
        while (this.slots.length > wanted)
            this.slots.pop().remove();
        this.render();
    }

    // Rows' pixels above the top of the view, whatever the scale.
    rowsOffset() {
        const view = this.element.clientHeight;
        const rowsMax = this.source.count * this.rowHeight - view;
        const scrollMax = this.element.scrollHeight - view;
        if (rowsMax <= 0 || scrollMax <= 0)
            return 0;
        return Math.min(rowsMax, (this.element.scrollTop * rowsMax) / scrollMax);
    }

    scrollToRowsOffset(offset) {
        const view = this.element.clientHeight;
        const rowsMax = this.source.count * this.rowHeight - view;
        const scrollMax = this.element.scrollHeight - view;
        this.element.scrollTop = rowsMax > 0 ? (offset * scrollMax) / rowsMax : 0;
    }

    firstVisibleRow() {
        return Math.min(this.source.count - 1, Math.ceil(this.rowsOffset() / this.rowHeight));
    }

    scheduleRender() {
        if (this.frame)
            return;
        this.frame = requestAnimationFrame(() => {
            this.frame = 0;
            this.render();
        });
    }

    render() {
        const offset = this.rowsOffset();
        this.first = Math.floor(offset / this.rowHeight);
        const shift = this.first * this.rowHeight - offset;
        const texts = this.source.rows(this.first, this.slots.length);
        const count = String(this.source.count);
        this.slots.forEach((slot, i) => {
            const row = this.first + i;
            if (i >= texts.length) {
                slot.hidden = true;
                return;
            }
            slot.hidden = false;
            slot.textContent = texts[i];
            slot.dataset.row = row;
            slot.setAttribute('aria-posinset', row + 1);
            slot.setAttribute('aria-setsize', count);
            slot.setAttribute('aria-selected', row === this.active ? 'true' : 'false');
            slot.classList.toggle('header', texts[i].endsWith('Гармоника'));
            slot.style.transform = `translateY(${shift + i * this.rowHeight}px)`;
        });
        const activeSlot = this.elementOf(this.active);
        if (activeSlot)
            this.element.setAttribute('aria-activedescendant', activeSlot.id);
        else
            this.element.removeAttribute('aria-activedescendant');
    }

    // Makes row the active row, scrolled into sight, and reports it.
    setActive(row) {
        if (this.source.count === 0)
            return;
        this.active = Math.max(0, Math.min(this.source.count - 1, row));
        const view = this.element.clientHeight;
        const top = this.active * this.rowHeight;
        const offset = this.rowsOffset();
        if (top < offset)
            this.scrollToRowsOffset(top);
        else if (top + this.rowHeight > offset + view)
            this.scrollToRowsOffset(top + this.rowHeight - view);
        this.render();
        this.reportActive();
    }

    reportActive() {
        if (this.active >= 0)
            this.onActive(this.active, this.elementOf(this.active));
    }

    keyDown(event) {
        const page = Math.max(1, Math.floor(this.element.clientHeight / this.rowHeight) - 1);
        const moves = {
            ArrowDown: 1,
            ArrowUp: -1,
            PageDown: page,
            PageUp: -page,
        };
        let row;
        if (event.key in moves)
            row = (this.active < 0 ? this.firstVisibleRow() : this.active) + moves[event.key];
        else if (event.key === 'Home')
            row = 0;
        else if (event.key === 'End')
            row = this.source.count - 1;
        else
            return;
        event.preventDefault();
        this.setActive(row);
    }
}
