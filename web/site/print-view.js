// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// The printed report: the heading, the two fields as they stand and every
// report line, across as many pages as they take. The view holds the text
// only while the browser prints, so that a million lines weigh on the page
// only then.

function paragraph(tag, text) {
    const element = document.createElement(tag);
    element.textContent = text;
    return element;
}

// Fills view before each print and empties it after. contents() gives
// {intermediate, deviation, report}: the fields' texts as typed and the
// report's lines, each ended by "\n".
export function preparePrinting(view, contents) {
    window.addEventListener('beforeprint', () => {
        const {intermediate, deviation, report} = contents();
        view.replaceChildren(
            paragraph('h1', 'Подбор кварцев :'),
            paragraph('p', `Промежуточная частота (Гц) :${intermediate}`),
            paragraph('p', `Допустимое отклонение (Гц) :${deviation}`), paragraph('pre', report));
    });
    window.addEventListener('afterprint', () => view.replaceChildren());
}
