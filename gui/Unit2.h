#pragma once

#include <QWidget>

#include "CappedTextEdit.h"

class QPushButton;

// The crystal list editor: the file "Tampel.dat" as plain text, saved back
// with Сохранить. Closing it only hides it. The memo holds as much as the
// crystal list may: a file too large for it leaves the memo empty and Save
// off until a later showing loads the file.
class TForm2 final : public QWidget {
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

signals:
    // The crystal list file was saved. Connected directly: a failure of a
    // receiver reaches Button1Click, and the editor then stays open.
    void CrystalListSaved();
};

extern TForm2* Form2;
