// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// How long an offered file's address stays valid: long enough for the browser
// to take the bytes, then the memory is given back.
const kUrlLifetimeMs = 60000;

// Offers bytes as a download named fileName, exactly as they are. Leaves
// nothing in the page; the browser decides where the file goes.
export function downloadBytes(bytes, fileName, type = 'application/octet-stream') {
    const url = URL.createObjectURL(new Blob([bytes], {type}));
    const link = document.createElement('a');
    link.href = url;
    link.download = fileName;
    link.hidden = true;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), kUrlLifetimeMs);
}
