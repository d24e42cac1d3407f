// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// The crystal list's bytes kept in the browser's storage between visits.

const kKey = 'tampel.crystal-list';

// The browser gives the page no storage (a private window, storage blocked).
export class StorageUnavailable extends Error {}
// The storage is there but refuses more (its quota is used up).
export class StorageFull extends Error {}

function storage() {
    let store = null;
    try {
        store = window.localStorage;
    } catch (error) {
        throw new StorageUnavailable(error.message);
    }
    if (!store)
        throw new StorageUnavailable('no localStorage');
    return store;
}

// Each byte as one character: a list of at most 64 KiB stays 64 Ki characters.
function bytesToText(bytes) {
    let text = '';
    const chunk = 8192;
    for (let i = 0; i < bytes.length; i += chunk)
        text += String.fromCharCode(...bytes.subarray(i, i + chunk));
    return text;
}

function textToBytes(text) {
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i)
        bytes[i] = text.charCodeAt(i) & 0xff;
    return bytes;
}

// The kept list's bytes, or null when none was kept. Throws
// StorageUnavailable when the page has no storage.
export function readKeptList() {
    const store = storage();
    let text;
    try {
        text = store.getItem(kKey);
    } catch (error) {
        throw new StorageUnavailable(error.message);
    }
    return text === null ? null : textToBytes(text);
}

// Keeps bytes as the list of later visits. Throws StorageUnavailable or
// StorageFull; then the list kept before stays as it was.
export function keepList(bytes) {
    const store = storage();
    try {
        store.setItem(kKey, bytesToText(bytes));
    } catch (error) {
        if (error.name === 'QuotaExceededError')
            throw new StorageFull(error.message);
        throw new StorageUnavailable(error.message);
    }
}
