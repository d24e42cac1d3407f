// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

import {downloadBytes} from './downloads.js';
import {preparePrinting} from './print-view.js';
import {ResultList} from './result-list.js';
import {RowDetails} from './row-details.js';

// The two fields, the options and "Найти", the result list with its rows'
// details, and the report's save, print and exports.
export class SearchPanel {
    constructor(tampel, messages) {
        this.tampel = tampel;
        this.messages = messages;
        this.fields = {
            intermediate: document.getElementById('intermediate'),
            deviation: document.getElementById('deviation'),
        };
        this.side = document.getElementById('side');
        this.order = document.getElementById('order');
        this.findButton = document.getElementById('find');
        this.reportButtons =
            [document.getElementById('save-report'), document.getElementById('print-report')];
        this.exportButtons =
            [document.getElementById('export-csv'), document.getElementById('export-json')];

        this.details = new RowDetails(
            (row) => tampel.rowDetails(row), document.getElementById('row-tooltip'),
            document.getElementById('row-details'));
        const listElement = document.getElementById('result-list');
        this.list = new ResultList(listElement, (row, element) => this.details.show(row, element));
        listElement.addEventListener('pointermove', (event) => {
            const row = this.list.rowOf(event.target);
            if (row < 0)
                this.details.hide();
            else if (event.pointerType === 'mouse')
                this.details.hover(row, this.list.elementOf(row));
        });
        listElement.addEventListener('pointerleave', () => this.details.hide());
        listElement.addEventListener('blur', () => this.details.hide());
        listElement.addEventListener('scroll', () => this.details.hide());

        // Not the form's submission, which a sandboxed page may not make:
        // the button, and Enter in either field as a phone's Go key sends it.
        this.findButton.addEventListener('click', () => this.find());
        for (const field of Object.values(this.fields))
            field.addEventListener('keydown', (event) => {
                if (event.key === 'Enter') {
                    event.preventDefault();
                    this.find();
                }
            });
        this.reportButtons[0].addEventListener(
            'click', () => downloadBytes(tampel.reportBytes(), 'noname.tmv'));
        this.reportButtons[1].addEventListener('click', () => window.print());
        this.exportButtons[0].addEventListener(
            'click', () => downloadBytes(tampel.csvBytes(), 'noname.csv', 'text/csv'));
        this.exportButtons[1].addEventListener(
            'click', () => downloadBytes(tampel.jsonBytes(), 'noname.json', 'application/json'));
        preparePrinting(
            document.getElementById('print-view'), () => ({
                                                       intermediate: this.fields.intermediate.value,
                                                       deviation: this.fields.deviation.value,
                                                       report: tampel.reportText(),
                                                   }));
        this.findButton.disabled = false;
    }

    // Runs the search over the kept list. A bad field empties the result and
    // shows its message. The save and print are offered from the first search
    // that runs to its end on (after a bad field they hold an empty report),
    // the exports only while there is a result.
    find() {
        for (const field of Object.values(this.fields))
            field.removeAttribute('aria-invalid');
        this.details.clear();
        const result = this.tampel.find(
            this.fields.intermediate.value, this.fields.deviation.value,
            {side: this.side.value, order: this.order.value});
        for (const button of this.exportButtons)
            button.disabled = !result.ok;
        if (result.ok)
            for (const button of this.reportButtons)
                button.disabled = false;
        if (!result.ok) {
            this.list.show({count: 0, rows: () => []});
            // A search that fails half-way (memory) names no field.
            if (result.field)
                this.fields[result.field].setAttribute('aria-invalid', 'true');
            this.messages.status('');
            this.messages.alert(result.message);
            return;
        }
        this.messages.clearAlert();
        this.list.show(
            {count: result.rowCount, rows: (first, count) => this.tampel.rows(first, count)});
        this.messages.status(`Найдено пар: ${result.pairCount}.`);
    }
}
