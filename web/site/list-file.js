// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// Crystal list files on the device: opened through the File System Access API
// where the browser has it (so that they can be written back in place), else
// through the file input.

const kPickerTypes = [{description: 'Список кварцев', accept: {'text/plain': ['.dat']}}];

// The browser refused to write the file where it was opened; reason says why.
export class InPlaceRefused extends Error {}

// Whether opened files can be written back where they are.
export function canWriteInPlace() { return typeof window.showOpenFilePicker === 'function'; }

async function pickWithHandle() {
    let handles;
    try {
        handles = await window.showOpenFilePicker({types: kPickerTypes});
    } catch (error) {
        if (error.name === 'AbortError')
            return null;
        throw error;
    }
    const file = await handles[0].getFile();
    return {name: file.name, bytes: new Uint8Array(await file.arrayBuffer()), handle: handles[0]};
}

function pickWithInput(input) {
    return new Promise((resolve, reject) => {
        const done = () => {
            input.removeEventListener('change', changed);
            input.removeEventListener('cancel', cancelled);
        };
        const changed = () => {
            done();
            const file = input.files[0];
            input.value = '';
            if (!file) {
                resolve(null);
                return;
            }
            file.arrayBuffer().then(
                (buffer) => resolve({name: file.name, bytes: new Uint8Array(buffer), handle: null}),
                reject);
        };
        const cancelled = () => {
            done();
            resolve(null);
        };
        input.addEventListener('change', changed);
        input.addEventListener('cancel', cancelled);
        input.click();
    });
}

// Asks the user for a crystal list file. Resolves to {name, bytes, handle}
// (handle null when it cannot be written back), or null when the user chose
// none.
export function pickListFile(input) {
    return canWriteInPlace() ? pickWithHandle() : pickWithInput(input);
}

function refusalReason(error) {
    switch (error.name) {
        case 'NotFoundError':
            return 'файла больше нет';
        case 'NotAllowedError':
        case 'SecurityError':
            return 'нет разрешения на запись';
        case 'NoModificationAllowedError':
            return 'файл занят';
        case 'QuotaExceededError':
            return 'нет места';
        default:
            return error.message || error.name;
    }
}

// Writes bytes over the file behind handle. The browser writes a copy and
// puts it in the file's place when it is whole, so a write that fails or is
// cut short leaves the file as it was. Throws InPlaceRefused.
export async function writeInPlace(handle, bytes) {
    try {
        const mode = {mode: 'readwrite'};
        if ((await handle.queryPermission(mode)) !== 'granted' &&
            (await handle.requestPermission(mode)) !== 'granted')
            throw new DOMException('permission', 'NotAllowedError');
        const writable = await handle.createWritable();
        try {
            await writable.write(bytes);
            await writable.close();
        } catch (error) {
            await writable.abort().catch(() => {});
            throw error;
        }
    } catch (error) {
        throw new InPlaceRefused(refusalReason(error));
    }
}
