// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QDialog>

#include "CappedTextEdit.h"

class QPushButton;

// The crystal list editor: the file "Tampel.dat" as plain text, saved back
// with Сохранить. A dialog, not modal; Escape and the close box do what
// Отмена does: hide it. Each showing puts the keyboard in the text. The memo holds as much as the
// crystal list may: a file too large for it leaves the memo empty and Save
// off until a later showing loads the file; a file that cannot be read to
// its end leaves Save off as well.
class TForm2 final : public QDialog {
    Q_OBJECT

public:
    TForm2();
    ~TForm2() override;

    CappedTextEdit* Memo1;
    QPushButton* Button1;
    QPushButton* Button2;

    void FormShow();
    void Button1Click();
    void Button2Click();

    // Going from hidden to shown loads the file first.
    void setVisible(bool visible) override;
    // Escape and the close box: Button2Click.
    void reject() override;

    // Keeps the editor open after the save under way: a receiver of
    // CrystalListSaved that cannot load the saved list calls it, so that the
    // bad line can be mended.
    void KeepOpen();

signals:
    // The crystal list file was saved; the editor hides when its receivers
    // return, unless one of them called KeepOpen(). Receivers show their own
    // failures: no exception may pass through a signal.
    void CrystalListSaved();

private:
    bool keepOpen_ = false;
};

extern TForm2* Form2;
