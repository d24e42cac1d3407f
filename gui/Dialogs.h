// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <functional>
#include <optional>

class QPrinter;
class QWidget;

// SaveDialog1: asks where the report goes, proposing "noname.tmv" and then
// the last path confirmed during the run.
class TSaveDialog {
public:
    using Ask = std::function<std::optional<QString>(QWidget* parent, const QString& proposed)>;

    // False when the user cancelled; FileName then stays as it was.
    bool Execute(QWidget* parent);

    QString FileName = QStringLiteral("noname.tmv");
    // Tests answer the dialog here.
    Ask ask;
};

// PrintDialog1: the printer, its copies, or a PDF file.
class TPrintDialog {
public:
    using Ask = std::function<bool(QWidget* parent, QPrinter& printer)>;

    bool Execute(QWidget* parent, QPrinter& printer);

    // Tests answer the dialog here.
    Ask ask;
};
