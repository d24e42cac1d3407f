// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// The page's start: the module, the crystal list, the search panel, the
// warning before unsaved work is closed, and the offline copy.
import {ListPanel} from './list-panel.js';
import {Messages} from './messages.js';
import {SearchPanel} from './search-panel.js';

const messages = new Messages(document.getElementById('alert'), document.getElementById('status'));

async function loadModule() {
    const {default: createTampel} = await import('./tampel.js');
    return createTampel();
}

function markReady(state) { document.documentElement.dataset.state = state; }

async function start() {
    let tampel;
    try {
        tampel = await loadModule();
    } catch (error) {
        // What emscripten says goes to the console, not to the user.
        console.error(error);
        messages.alert(
            'Модуль поиска (tampel.wasm) не загрузился: искать пары на этой ' +
            'странице нельзя. Обновите её, когда сервер будет доступен.');
        markReady('failed');
        return;
    }
    document.getElementById('credits').firstChild.textContent =
        `Тампел ${tampel.version} для браузера.`;
    const list = new ListPanel(tampel, messages);
    new SearchPanel(tampel, messages);
    window.addEventListener('beforeunload', (event) => {
        if (!list.hasUnsaved())
            return;
        event.preventDefault();
        event.returnValue = '';
    });
    try {
        await list.start();
    } catch (error) {
        messages.alert(`Список кварцев не загрузился: ${error.message}`);
    }
    markReady('ready');
}

// The offline copy. Without it the page still works, only not offline; a
// sandboxed page may not even ask for it (reading navigator.serviceWorker
// throws there).
function registerOfflineCopy() {
    try {
        navigator.serviceWorker.register('sw.js').catch(() => {});
    } catch {
    }
}

start();
registerOfflineCopy();
