// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QMainWindow>

#include <memory>

#include "Dialogs.h"
#include "LineStore.h"
#include "ResultRows.h"

class LineListModel;
class LineListView;
class OutcomeNotice;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class TForm2;

// The main window: the crystal list, the two fields, Find, the results, and
// the menu to the report, printing and the crystal list editor.
class TForm1 final : public QMainWindow {
public:
    TForm1();
    ~TForm1() override;

    LineListView* ListBox1;
    LineListView* ListBox2;
    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* Edit1;
    QLabel* Label4;
    QPushButton* Button1;
    QLabel* Label5;
    QLineEdit* Edit2;
    QPlainTextEdit* Memo1;
    QPlainTextEdit* Memo2;
    QMenuBar* MainMenu1;
    QMenu* N1;
    QAction* N2;
    QAction* N3;
    QAction* N4;
    QAction* N5;
    QAction* N6;
    QAction* N7;
    // The report of the last search; never shown, read by Save and Print.
    tampel::LineStore Memo3;
    TSaveDialog SaveDialog1;
    TPrintDialog PrintDialog1;

    LineListModel* ListBox1Lines;
    LineListModel* ListBox2Lines;

    void FormCreate();
    void Button1Click();
    void N2Click();
    void N6Click();
    void N4Click();
    void N7Click();
    // The result list's context menu at `at` (in its viewport): copy the
    // current row, or the whole result as CSV.
    void ListBox2ContextPopup(const QPoint& at);

    // Menu "Кварцы" shows this editor, and when it saves the crystal list,
    // ListBox1 shows the saved rows and the search pairs their crystals; a
    // list that does not load shows its failure and keeps the editor open.
    void AttachEditor(TForm2* editor);

    // ListBox1 shows the rows of the file, and the search pairs its crystals.
    // Throws the failure of reading or loading the file.
    void ReloadCrystalList();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Made the first time something is printed, and kept for the run.
    std::unique_ptr<QPrinter> printer_;
    TForm2* editor_ = nullptr;
    // Says the outcome of each search to a screen reader.
    OutcomeNotice* outcomeNotice_ = nullptr;
    // What the result rows of the last search stand for.
    tampel::ResultRows resultRows_;

    void CreateControls(QWidget* client);
    // The result list describes the outcome of the last search, and a
    // screen reader says it at once; an empty outcome, for a search under
    // way or stopped, says nothing.
    void TellOutcome(const QString& outcome);
    void CreateMenu();
};

extern TForm1* Form1;
