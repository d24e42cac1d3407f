#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

// The crystal list editor: the file "Tampel.dat" as plain text, saved back
// with Сохранить. Closing it only hides it.
class TForm2 final : public QWidget {
    Q_OBJECT

public:
    TForm2();
    ~TForm2() override;

    QPlainTextEdit* Memo1;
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
