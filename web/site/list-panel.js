// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

import {downloadBytes} from './downloads.js';
import {InPlaceRefused, pickListFile, writeInPlace} from './list-file.js';
import {keepList, readKeptList, StorageFull, StorageUnavailable} from './list-storage.js';

const kDefaultFileName = 'Tampel.dat';

// The crystal list: shown as the main window shows it, edited in the editor
// and checked by the list's rules before it is kept, kept in the browser
// between visits, opened from and saved to a file.
export class ListPanel {
    constructor(tampel, messages) {
        this.tampel = tampel;
        this.messages = messages;
        this.view = document.getElementById('crystal-list');
        this.source = document.getElementById('list-source');
        this.fileInput = document.getElementById('list-file');
        this.saveButton = document.getElementById('save-list');
        this.editButton = document.getElementById('edit-list');
        this.editor = document.getElementById('editor');
        this.editorText = document.getElementById('editor-text');
        this.editorError = document.getElementById('editor-error');
        // The kept list: its bytes, where it came from, the file it can be
        // written back to, and whether it is held nowhere but in this page.
        this.bytes = new Uint8Array();
        this.fileName = kDefaultFileName;
        this.handle = null;
        this.onlyInPage = false;
        // The editor's text as it was loaded, to tell an edit from none.
        this.editorLoaded = '';

        document.getElementById('open-list').addEventListener('click', () => this.open());
        this.saveButton.addEventListener('click', () => this.saveToFile());
        this.editButton.addEventListener('click', () => this.showEditor());
        document.getElementById('editor-keep').addEventListener('click', () => this.keepEdited());
        document.getElementById('editor-cancel').addEventListener('click', () => this.hideEditor());
        for (const button of document.querySelectorAll('.list-actions button'))
            button.disabled = false;
    }

    // Says what is wrong with the editor's text, in the alert and by the
    // editor itself; an empty text says nothing is.
    editorProblem(text) {
        this.editorError.textContent = text;
        if (text) {
            this.editorText.setAttribute('aria-invalid', 'true');
            this.messages.alert(text);
        } else {
            this.editorText.removeAttribute('aria-invalid');
        }
    }

    // Loads the list kept in the browser, or the sample list when none is.
    async start() {
        let kept = null;
        try {
            kept = readKeptList();
        } catch (error) {
            if (!(error instanceof StorageUnavailable))
                throw error;
            this.messages.status(
                'Хранилище браузера недоступно: изменённый список кварцев не сохранится ' +
                'до следующего посещения. Сохраняйте его в файл.');
        }
        if (kept) {
            const result = this.tampel.loadList(kept);
            if (result.ok) {
                this.show(kept, result.lines, 'Список из хранилища браузера.');
                return;
            }
            this.messages.alert(
                `Список в хранилище браузера, строка ${result.line}: ${result.message}`);
        }
        const response = await fetch(kDefaultFileName);
        if (!response.ok)
            throw new Error(`${kDefaultFileName}: ${response.status}`);
        const sample = new Uint8Array(await response.arrayBuffer());
        const result = this.tampel.loadList(sample);
        if (!result.ok)
            throw new Error(`${kDefaultFileName}, строка ${result.line}: ${result.message}`);
        this.show(sample, result.lines, 'Образец списка: откройте свой файл или измените список.');
    }

    // Whether something would be lost if the page closed now: edits not kept,
    // or a kept list that neither the browser nor a file holds.
    hasUnsaved() { return this.editorChanged() || this.onlyInPage; }

    editorChanged() { return !this.editor.hidden && this.editorText.value !== this.editorLoaded; }

    show(bytes, lines, source) {
        this.bytes = bytes;
        this.view.replaceChildren(...lines.map((line) => {
            const item = document.createElement('li');
            item.textContent = line;
            return item;
        }));
        this.source.textContent = source;
    }

    // Makes bytes, already loaded by the module, the kept list, and keeps them
    // in the browser. A storage that is missing or full is said; a list that
    // came from the editor then stays in the page alone, with its file save
    // offered, while one opened from a file is held by the file still.
    adopt(bytes, lines, source, fromFile) {
        this.show(bytes, lines, source);
        try {
            keepList(bytes);
            this.onlyInPage = false;
            return true;
        } catch (error) {
            if (!(error instanceof StorageUnavailable || error instanceof StorageFull))
                throw error;
            const storage = error instanceof StorageFull ? 'Хранилище браузера заполнено' :
                                                           'Хранилище браузера недоступно';
            this.onlyInPage = !fromFile;
            if (fromFile) {
                this.messages.alert(
                    `${storage}: открытый список не сохранится в браузере ` +
                    'до следующего посещения; он остаётся в своём файле.');
                return false;
            }
            this.saveButton.classList.add('offered');
            this.source.textContent = 'Список только в памяти страницы: сохраните его в файл.';
            this.messages.alert(
                `${storage}: список кварцев остался только в памяти страницы. ` +
                'Сохраните его в файл кнопкой «Сохранить в файл».');
            return false;
        }
    }

    async open() {
        // The file would take the editor's place: edits not kept are asked for.
        if (this.editorChanged() &&
            !window.confirm('В редакторе есть несохранённые правки. Заменить их открытым файлом?'))
            return;
        let file;
        try {
            file = await pickListFile(this.fileInput);
        } catch (error) {
            this.messages.alert(`Файл не открылся: ${error.message}`);
            return;
        }
        if (!file)
            return;
        const result = this.tampel.loadList(file.bytes);
        this.fileName = file.name;
        this.handle = file.handle;
        if (!result.ok) {
            // The file's text goes to the editor, to be put right there.
            this.loadEditor(file.bytes);
            this.editorProblem(`Файл «${file.name}», строка ${result.line}: ${result.message}`);
            this.selectLine(result.line);
            return;
        }
        if (this.adopt(file.bytes, result.lines, `Файл «${file.name}».`, true)) {
            this.messages.clearAlert();
            this.messages.status(`Открыт файл «${file.name}».`);
        }
        if (!this.editor.hidden)
            this.loadEditor(file.bytes);
    }

    // The list's bytes as the editor writes them: Windows-1251, CR LF.
    fileBytes() {
        const text = this.tampel.editorText(this.bytes);
        return text.ok ? this.tampel.listBytes(text.text) : this.bytes;
    }

    async saveToFile() {
        const bytes = this.fileBytes();
        if (this.handle) {
            try {
                await writeInPlace(this.handle, bytes);
                this.saved(`Файл «${this.fileName}» записан.`);
                return;
            } catch (error) {
                if (!(error instanceof InPlaceRefused))
                    throw error;
                downloadBytes(bytes, this.fileName);
                this.saved('');
                this.messages.alert(
                    `Записать файл «${this.fileName}» на месте не удалось ` +
                    `(${error.message}): список скачан как «${this.fileName}».`);
                return;
            }
        }
        downloadBytes(bytes, this.fileName);
        this.saved(`Список скачан как «${this.fileName}».`);
    }

    saved(status) {
        this.onlyInPage = false;
        this.saveButton.classList.remove('offered');
        if (status) {
            this.messages.clearAlert();
            this.messages.status(status);
        }
    }

    loadEditor(bytes) {
        const text = this.tampel.editorText(bytes);
        if (!text.ok) {
            this.editorProblem(text.message);
        } else {
            this.editorProblem('');
            this.editorText.value = text.text;
            this.editorLoaded = text.text;
        }
        this.editor.hidden = false;
        this.editButton.setAttribute('aria-expanded', 'true');
    }

    // Opens the editor on the kept list; when it is open already, only moves
    // the focus there and reloads nothing.
    showEditor() {
        if (this.editor.hidden)
            this.loadEditor(this.bytes);
        this.editorText.focus();
    }

    hideEditor() {
        this.editor.hidden = true;
        this.editButton.setAttribute('aria-expanded', 'false');
        this.editButton.focus();
    }

    // Checks the editor's text by the list's rules; a good one becomes the
    // kept list, a bad one stays in the editor with its first bad line named
    // and selected.
    keepEdited() {
        const bytes = this.tampel.listBytes(this.editorText.value);
        if (bytes.length > this.tampel.listByteLimit) {
            this.editorProblem(this.tampel.overCapacityMessage);
            this.editorText.focus();
            return;
        }
        const result = this.tampel.loadList(bytes);
        if (!result.ok) {
            this.editorProblem(`Строка ${result.line}: ${result.message}`);
            this.selectLine(result.line);
            return;
        }
        this.editorProblem('');
        const kept = this.adopt(
            bytes, result.lines,
            this.handle ? `Изменённый файл «${this.fileName}».` :
                          'Изменённый список, сохранённый в браузере.');
        this.editorLoaded = this.editorText.value;
        this.hideEditor();
        if (kept) {
            this.messages.clearAlert();
            this.messages.status('Список кварцев сохранён в браузере.');
        }
    }

    // Selects line (1-based) in the editor and gives it the focus.
    selectLine(line) {
        const lines = this.editorText.value.split('\n');
        const start = lines.slice(0, line - 1).reduce((sum, text) => sum + text.length + 1, 0);
        const end = start + (lines[line - 1] || '').length;
        this.editorText.focus();
        this.editorText.setSelectionRange(start, end);
    }
}
