// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "Dialogs.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "TextRendering.h"

namespace {

std::optional<QString> AskWithFileDialog(QWidget* parent, const QString& proposed) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("*.tmv"));
    // The name is taken as typed: no extension is added, and an existing
    // file is replaced without a question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
#if defined(Q_OS_WIN)
    // Wine's own file dialog crashes the program in Wine's text shaping
    // (usp10, under the name field's edit control) as names such as
    // "отчёт, декабрь.tmv" are typed: under Wine, Qt's dialog is used.
    dialog.setOption(QFileDialog::DontUseNativeDialog, RunsUnderWine());
#endif
    dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

bool AskWithPrintDialog(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
#if defined(Q_OS_WIN)
    // Windows's "Print to file" box would have the spooler write the
    // printer's own language to a file it asks for itself, past the save
    // routine (and under Wine the job goes to the printer all the same): it
    // stays unticked and greyed. A PDF printer writes a file.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
#endif
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace

bool TSaveDialog::Execute(QWidget* parent) {
    const std::optional<QString> chosen =
        ask ? ask(parent, FileName) : AskWithFileDialog(parent, FileName);
    if (!chosen)
        return false;
    FileName = *chosen;
    return true;
}

bool TPrintDialog::Execute(QWidget* parent, QPrinter& printer) {
    return ask ? ask(parent, printer) : AskWithPrintDialog(parent, printer);
}
