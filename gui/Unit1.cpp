// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "Unit1.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <limits>
#include <string>

#include "Cp1251.h"
#include "CrystalFile.h"
#include "CrystalList.h"
#include "DesignLook.h"
#include "ErrorDisplay.h"
#include "Failure.h"
#include "FileSave.h"
#include "IntegerText.h"
#include "LineListModel.h"
#include "LineListView.h"
#include "ListText.h"
#include "MenuBarStyle.h"
#include "OutcomeNotice.h"
#include "PairLines.h"
#include "PairSearch.h"
#include "PrintJob.h"
#include "PrintedReport.h"
#include "PrinterCanvas.h"
#include "ResultRowText.h"
#include "Unit2.h"
#include "Version.h"

// Builds the main window, runs the pair search and passes its result on to the file, the printer
// or the clipboard. Crystals is the input of each search: it is loaded at the end of the
// constructor and again when the editor reports a saved list. A search writes its report into
// Memo3 and its groups into resultRows_; the result list, the tooltips and the CSV copy read both,
// so the two must change together. Menu and button handlers run through ErrorDisplay::Guarded.
// AttachEditor has to be called before the editor can be opened, as N7Click uses editor_
// unchecked.
TForm1* Form1 = nullptr;

namespace {

// The crystals the search pairs, loaded while the main window is created.
tampel::CrystalTable Crystals;

const char* const kDescription =
    "Программа подбора \nкварцевых резонаторов\nдля АМ-ЧМ-радиостанций.";
// The credits name the version of this build.
const std::string kCredits = std::string("Тампел ") + tampel::kVersion +
                             "\n"
                             "Подбор пар кварцев по гармоникам.\n"
                             "Разработка: команда проекта Тампел.\n"
                             "Написано на C++20 и Qt 6.";

// The label is sized to its caption in the font it has at this moment, so a font set later would
// not resize it. The parent owns it.
QLabel* MakeLabel(QWidget* parent, const char* caption, int left, int top) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

QLineEdit* MakeEdit(QWidget* parent, const char* text, QRect geometry) {
    auto* edit = new QLineEdit(QString::fromUtf8(text), parent);
    edit->setGeometry(geometry);
    // QLineEdit otherwise cuts its text at 32767 characters.
    edit->setMaxLength(std::numeric_limits<int>::max());
    return edit;
}

QPlainTextEdit* MakeNote(QWidget* parent, const char* name, const char* text, QRect geometry,
                         QColor background, QColor foreground) {
    auto* note = new QPlainTextEdit(QString::fromUtf8(text), parent);
    note->setAccessibleName(QString::fromUtf8(name));
    note->setGeometry(geometry);
    note->setReadOnly(true);
    // Set after setReadOnly(), which replaces the interaction flags with its own; in the other
    // order selection by keyboard would be lost.
    note->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    note->setFocusPolicy(Qt::StrongFocus);
    note->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // With both bars off, nothing shows that text runs past the box: a longer text needs a taller
    // geometry.
    note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    note->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    note->document()->setDocumentMargin(1);
    QPalette colours = note->palette();
    colours.setColor(QPalette::Base, background);
    colours.setColor(QPalette::Text, foreground);
    note->setPalette(colours);
    return note;
}

// Queued, so that the quit runs from the event loop once the handler that asked for it has
// returned; a close event is then fully handled before the loop ends.
void PostQuit() {
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

}  // namespace

TForm1::TForm1() {
    Form1 = this;
    // CustomizeWindowHint drops the default decorations, so the title bar has just what is listed
    // here: no maximise button, which suits a window of fixed size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromUtf8("Тампел"));
    ApplyDesignLook(this);

    auto* client = new QWidget(this);
    // The controls are placed by absolute coordinates within this area: the right column ends at
    // 272 + 145 = 417 of 424 and the lists at 16 + 305 = 321 of 328, which leaves 7 pixels on both
    // sides.
    client->setFixedSize(424, 328);
    setCentralWidget(client);
    CreateControls(client);
    CreateMenu();
    // The window takes the size its layout asks for, the client area plus the menu bar, and cannot
    // be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    move(192, 107);
    ListBox1->setFocus();

    // Comes last because it fills ListBox1Lines, which CreateControls makes.
    ErrorDisplay::Guarded([this] { FormCreate(); })();
}

TForm1::~TForm1() {
    Form1 = nullptr;
}

void TForm1::CreateControls(QWidget* client) {
    Label1 = MakeLabel(client, "Список кварцев", 8, 0);
    Label2 = MakeLabel(client, "Приемник / Передатчик", 136, 0);
    Label4 = MakeLabel(client, "Промежуточная частота (Гц)", 272, 0);
    Label5 = MakeLabel(client, "Допустимое отклонение (Гц)", 272, 40);

    ListBox1Lines = new LineListModel(this);
    ListBox1 = new LineListView(client);
    ListBox1->setModel(ListBox1Lines);
    ListBox1->setGeometry(8, 16, 121, 305);
    // The result rows are read from the report lines written in step with
    // them: the largest search then fills one store, not two.
    ListBox2Lines = new LineListModel(Memo3, tampel::ResultLineOf, this);
    ListBox2 = new LineListView(client);
    ListBox2->setModel(ListBox2Lines);
    ListBox2->setGeometry(136, 16, 129, 305);
    // Both lambdas read resultRows_ when they are called, not now, so they follow each new search
    // without being set again.
    ListBox2Lines->SetToolTip(
        [this](int row, std::string_view line) { return ResultToolTip(resultRows_, row, line); });
    ListBox2Lines->SetDescription([this](int row, std::string_view line) {
        return ResultDescription(resultRows_, row, line);
    });
    ListBox2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListBox2, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        ErrorDisplay::Guarded([this, at] { ListBox2ContextPopup(at); })();
    });

    Edit1 = MakeEdit(client, "465000", {272, 16, 145, 21});
    Edit2 = MakeEdit(client, "500", {272, 56, 145, 21});
    Button1 = new QPushButton(QString::fromUtf8("Найти"), client);
    Button1->setGeometry(272, 88, 145, 25);
    Button1->setAutoDefault(false);
    Button1->setFocusPolicy(Qt::StrongFocus);
    connect(Button1, &QPushButton::clicked, this,
            ErrorDisplay::Guarded([this] { Button1Click(); }));

    Memo1 = MakeNote(client, "О программе", kDescription, {272, 120, 145, 49}, Qt::black,
                     QColor(0, 255, 0));
    // The note above ends at 120 + 49 = 169, so the two boxes overlap by one pixel row at 168.
    Memo2 = MakeNote(client, "Авторы", kCredits.c_str(), {272, 168, 145, 113},
                     palette().color(QPalette::ToolTipBase), Qt::red);

    // Each caption labels its control for assistive technology; a list
    // takes no name from its label as a field does.
    Label1->setBuddy(ListBox1);
    Label2->setBuddy(ListBox2);
    Label4->setBuddy(Edit1);
    Label5->setBuddy(Edit2);
    ListBox1->setAccessibleName(Label1->text());
    ListBox2->setAccessibleName(Label2->text());

    outcomeNotice_ = new OutcomeNotice(client);

    // Each call puts its second widget right after its first, so the calls form a chain and their
    // order matters. The button comes between the two fields.
    QWidget::setTabOrder(ListBox1, ListBox2);
    QWidget::setTabOrder(ListBox2, Edit1);
    QWidget::setTabOrder(Edit1, Button1);
    QWidget::setTabOrder(Button1, Edit2);
    QWidget::setTabOrder(Edit2, Memo1);
    QWidget::setTabOrder(Memo1, Memo2);
}

void TForm1::CreateMenu() {
    MainMenu1 = new QMenuBar(this);
    MenuBarStyle::Apply(MainMenu1);
    setMenuBar(MainMenu1);
    N1 = MainMenu1->addMenu(QString::fromUtf8("Файл"));
    N2 = N1->addAction(QString::fromUtf8("Сохранить"));
    N3 = N1->addSeparator();
    N4 = N1->addAction(QString::fromUtf8("Печать"));
    N5 = N1->addSeparator();
    N6 = N1->addAction(QString::fromUtf8("Выход"));
    // An action placed on the bar itself, with no menu under it: choosing it opens the editor at
    // once.
    N7 = MainMenu1->addAction(QString::fromUtf8("Кварцы"));
    // Their keys work while the entries are enabled, and the menu shows them.
    N2->setShortcut(QKeySequence::Save);
    N4->setShortcut(QKeySequence::Print);
    N6->setShortcut(QKeySequence::Quit);
    // There is no report to save or print until Button1Click has completed a search, which enables
    // both.
    N2->setEnabled(false);
    N4->setEnabled(false);
    connect(N2, &QAction::triggered, this, ErrorDisplay::Guarded([this] { N2Click(); }));
    connect(N4, &QAction::triggered, this, ErrorDisplay::Guarded([this] { N4Click(); }));
    connect(N6, &QAction::triggered, this, ErrorDisplay::Guarded([this] { N6Click(); }));
    connect(N7, &QAction::triggered, this, ErrorDisplay::Guarded([this] { N7Click(); }));
}

// One pass fills both the table that searches use and the rows that the list shows.
void TForm1::FormCreate() {
    LineListModel::Edit rows(*ListBox1Lines);
    tampel::LoadCrystalList(tampel::CrystalFileName, Crystals, rows.Lines());
}

// Keeps a plain pointer: the editor belongs to the caller. To be called once, as each call adds
// another connection.
void TForm1::AttachEditor(TForm2* editor) {
    editor_ = editor;
    // Direct, so that the editor learns before it hides whether the list
    // loaded.
    connect(
        editor_, &TForm2::CrystalListSaved, this,
        [this] {
            // The failure is handled inside the slot, since Qt does not support exceptions that
            // leave a slot through the signal that called it.
            if (!ErrorDisplay::Run([this] { ReloadCrystalList(); }))
                editor_->KeepOpen();
        },
        Qt::DirectConnection);
}

void TForm1::ReloadCrystalList() {
    // Read before the rows are touched: if reading throws, the list still shows its old rows.
    const QByteArray bytes = ReadCrystalFile();
    {
        LineListModel::Edit rows(*ListBox1Lines);
        rows.Lines().Clear();
        tampel::SplitRows({bytes.data(), static_cast<std::size_t>(bytes.size())}, rows.Lines());
    }
    // The list already shows the file's rows, so this pass is for Crystals alone and its row texts
    // are dropped.
    tampel::DiscardingSink shown;
    tampel::LoadCrystalList(tampel::CrystalFileName, Crystals, shown);
}

void TForm1::Button1Click() {
    // The button stays enabled: no event comes while the search runs, and
    // disabling it would send the focus to the next field and back.
    TellOutcome(QString());
    std::size_t pairs = 0;
    {
        // The list's model reads Memo3, which is emptied and refilled here, so the reset spans the
        // whole change. The block ends it before the outcome is told, and also when something
        // inside throws.
        LineListModel::Reset results(*ListBox2Lines);
        Memo3.Clear();
        // Emptied along with Memo3 and before the fields are parsed, so that a search that throws
        // there leaves no rows describing lines that are gone.
        resultRows_ = {};
        const auto intermediate =
            tampel::ParseInteger(tampel::Utf8ToCp1251(Edit1->text().toStdString()));
        const auto deviation =
            tampel::ParseInteger(tampel::Utf8ToCp1251(Edit2->text().toStdString()));
        // The result list takes its lines from Memo3 through ResultLineOf, so a second copy of
        // them is not kept.
        tampel::DiscardingSink resultLines;
        tampel::PairLines lines(Crystals, resultLines, Memo3);
        tampel::FindPairs(Crystals, intermediate, deviation, tampel::Side::Low, lines);
        // Each group counts its own pairs: groups of 2, 1 and 1 give 4.
        for (const tampel::HarmonicGroup& group : lines.Groups())
            pairs += group.pairs;
        // Must be given the same frequency and side as FindPairs above, as the rows' tooltips and
        // CSV records are made from them.
        resultRows_ = tampel::ResultRows(intermediate, tampel::Side::Low, lines.Groups());
    }
    TellOutcome(SearchOutcome(pairs));
    // Reached by any search that runs to its end, even one that finds no pairs.
    N2->setEnabled(true);
    N4->setEnabled(true);
}

void TForm1::TellOutcome(const QString& outcome) {
    ListBox2->setAccessibleDescription(outcome);
    outcomeNotice_->Post(outcome);
}

void TForm1::N2Click() {
    if (!SaveDialog1.Execute(this))
        return;
    const std::string path = SaveDialog1.FileName.toStdString();
    tampel::SaveFile(path, Memo3.Text(), path);
}

void TForm1::N4Click() {
    // Made at the first print and kept, so that the settings chosen in the dialog are there for
    // the next print of this run.
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // The print queue lists the job under the program's title.
        printer_->setDocName(QApplication::applicationName());
    }
    if (!PrintDialog1.Execute(this, *printer_))
        return;
    PrintJob job(*printer_);
    // The canvas borrows the job's device and painter, so it is declared after the job and
    // destroyed before it.
    PrinterCanvas canvas(job.Pages(), job.Painter(), this);
    // Without a true result, or when an exception passes through, the job is destroyed unfinished
    // and delivers nothing.
    if (tampel::PrintReport(canvas, Edit1->text().toStdString(), Edit2->text().toStdString(),
                            Memo3)) {
        job.Finish();
    }
}

void TForm1::N6Click() {
    PostQuit();
}

void TForm1::N7Click() {
    editor_->show();
    editor_->raise();
    editor_->activateWindow();
}

void TForm1::ListBox2ContextPopup(const QPoint& at) {
    QMenu menu(ListBox2);
    QAction* copyRow = menu.addAction(QString::fromUtf8("Копировать"));
    copyRow->setEnabled(ListBox2->currentIndex().isValid());
    connect(copyRow, &QAction::triggered, ListBox2, &LineListView::CopyCurrentRow);
    QAction* copyAll = menu.addAction(QString::fromUtf8("Копировать всё как CSV"));
    connect(copyAll, &QAction::triggered, this, ErrorDisplay::Guarded([this] {
                // Bytes, not a QString: a million rows convert only if pasted.
                const QByteArray csv = ResultCsv(resultRows_, Memo3);
                // The clipboard takes ownership of this object. Both formats share the one buffer
                // of csv, as QByteArray copies are implicitly shared.
                auto* data = new QMimeData;
                data->setData(QStringLiteral("text/plain"), csv);
                data->setData(QStringLiteral("text/csv"), csv);
                QApplication::clipboard()->setMimeData(data);
            }));
    // The position arrives in viewport coordinates, as for every scroll area, hence the mapping
    // through the viewport. exec() returns only when the menu has closed, so the menu can live on
    // the stack.
    menu.exec(ListBox2->viewport()->mapToGlobal(at));
}

void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Minimising the main window takes the open editor along, and restoring
    // it brings the editor back.
    if (event->type() != QEvent::WindowStateChange || editor_ == nullptr || !editor_->isVisible())
        return;
    // A minimised window still counts as visible in Qt, so the check above lets the restoring case
    // through. An editor that is not minimised is left alone.
    if (isMinimized()) {
        editor_->showMinimized();
    } else if (editor_->isMinimized()) {
        editor_->showNormal();
    }
}

// StartTampel turns off quitting on the last closed window, so the close itself has to post the
// quit.
void TForm1::closeEvent(QCloseEvent* event) {
    event->accept();
    PostQuit();
}
