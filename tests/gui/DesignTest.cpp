// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// The designed windows as a user meets them: every control's kind, place,
// size, text, colours and flags, the window frames, the menu, and the real
// dialogs and error box that the program builds.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ErrorDisplay.h"
#include "Failure.h"
#include "LineListView.h"
#include "ProgramUnderTest.h"

namespace {

// Both forms have a Memo1 and a Button1, so a control is identified by its window and name
// together.
enum class Window { Main, Editor };

// What a read-only note or an edit box must be beyond its place and text.
struct TextBoxSettings {
    bool readOnly;
    Qt::ScrollBarPolicy verticalScrollBar;
    // An empty colour means that the design fixes none, and the test then skips the comparison.
    // The editor's memo leaves both colours empty.
    std::optional<QColor> background;
    std::optional<QColor> text;
};

// One row of the table that drives controlsAreAsDesigned. A new row also needs its name in the
// matching map of ControlOf, where an unknown name throws.
struct DesignedControl {
    Window window;
    const char* name;
    // A class name for QObject::inherits, so a base class is enough: the list boxes are only
    // required to be a QAbstractItemView.
    const char* kind;
    // The place is relative to the control's parent. A width of kSizedByText leaves the whole size
    // unchecked.
    QRect geometry;
    // Caption or initial text; null where the control has none.
    const char* text;
    // Set only in QPlainTextEdit rows, because the test casts the control to that class whenever
    // this has a value.
    std::optional<TextBoxSettings> textBox;
};

// "MS Sans Serif", and the faces of its metrics that stand in for it where
// it is missing.
const QStringList kDesignFaces = {"MS Sans Serif",   "Microsoft Sans Serif", "Arial",
                                  "Liberation Sans", "Nimbus Sans",          "Helvetica"};

// The face that text in `font` is drawn in, as this system resolves it.
QString ShownFace(const QFont& font) {
    // QFont::family() would return the name asked for, even if the system lacks that face.
    // QFontInfo gives the one actually matched.
    return QFontInfo(font).family();
}

// The platform's face, which everything but the designed windows keeps.
QString PlatformFace() {
    return ShownFace(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

// Labels size themselves to their caption, so only their corner is designed.
constexpr int kSizedByText = -1;

// The table is a local static because Memo2's row reads QApplication::palette(), which must wait
// until the application exists. The first call builds it, and later calls return the same vector,
// so the indexes handed out by the data function stay valid.
const std::vector<DesignedControl>& DesignedControls() {
    static const std::vector<DesignedControl> controls = {
        {Window::Main,
         "Label1",
         "QLabel",
         {8, 0, kSizedByText, kSizedByText},
         "Список кварцев",
         {}},
        {Window::Main,
         "Label2",
         "QLabel",
         {136, 0, kSizedByText, kSizedByText},
         "Приемник / Передатчик",
         {}},
        {Window::Main,
         "Label4",
         "QLabel",
         {272, 0, kSizedByText, kSizedByText},
         "Промежуточная частота (Гц)",
         {}},
        {Window::Main,
         "Label5",
         "QLabel",
         {272, 40, kSizedByText, kSizedByText},
         "Допустимое отклонение (Гц)",
         {}},
        {Window::Main, "ListBox1", "QAbstractItemView", {8, 16, 121, 305}, nullptr, {}},
        {Window::Main, "ListBox2", "QAbstractItemView", {136, 16, 129, 305}, nullptr, {}},
        {Window::Main, "Edit1", "QLineEdit", {272, 16, 145, 21}, "465000", {}},
        {Window::Main, "Edit2", "QLineEdit", {272, 56, 145, 21}, "500", {}},
        {Window::Main, "Button1", "QPushButton", {272, 88, 145, 25}, "Найти", {}},
        {Window::Main,
         "Memo1",
         "QPlainTextEdit",
         {272, 120, 145, 49},
         "Программа подбора \nкварцевых резонаторов\nдля АМ-ЧМ-радиостанций.",
         TextBoxSettings{true, Qt::ScrollBarAlwaysOff, QColor(Qt::black), QColor(0, 255, 0)}},
        {Window::Main,
         "Memo2",
         "QPlainTextEdit",
         {272, 168, 145, 113},
         nullptr,
         TextBoxSettings{true, Qt::ScrollBarAlwaysOff,
                         QApplication::palette().color(QPalette::ToolTipBase), QColor(Qt::red)}},
        {Window::Editor,
         "Memo1",
         "QPlainTextEdit",
         {8, 8, 153, 345},
         "",
         TextBoxSettings{false, Qt::ScrollBarAlwaysOn, {}, {}}},
        {Window::Editor, "Button1", "QPushButton", {8, 360, 75, 25}, "Сохранить", {}},
        {Window::Editor, "Button2", "QPushButton", {88, 360, 73, 25}, "Отмена", {}},
    };
    return controls;
}

// The cast gives both branches one common type, as the two forms are of different classes. The
// forms are read at the time of the call, so a ProgramUnderTest must be built first.
QWidget* WindowOf(Window window) {
    return window == Window::Main ? static_cast<QWidget*>(Form1) : Form2;
}

// The maps are built anew at each call, so they hold the pointers the forms have at that moment,
// not those of an earlier program. at() throws std::out_of_range for a name that has no entry.
QWidget* ControlOf(const DesignedControl& control) {
    if (control.window == Window::Editor) {
        const std::map<std::string, QWidget*> editor = {
            {"Memo1", Form2->Memo1}, {"Button1", Form2->Button1}, {"Button2", Form2->Button2}};
        return editor.at(control.name);
    }
    const std::map<std::string, QWidget*> main = {
        {"Label1", Form1->Label1}, {"Label2", Form1->Label2},     {"Label4", Form1->Label4},
        {"Label5", Form1->Label5}, {"ListBox1", Form1->ListBox1}, {"ListBox2", Form1->ListBox2},
        {"Edit1", Form1->Edit1},   {"Edit2", Form1->Edit2},       {"Button1", Form1->Button1},
        {"Memo1", Form1->Memo1},   {"Memo2", Form1->Memo2}};
    return main.at(control.name);
}

// Tries each class that carries a caption or text. Others, such as the list boxes, give a null
// string, and their rows have a null text so that they are never compared. A text box's lines come
// joined by line feeds, as the table writes them.
QString TextOf(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    if (auto* button = qobject_cast<QPushButton*>(widget))
        return button->text();
    if (auto* box = qobject_cast<QPlainTextEdit*>(widget))
        return box->toPlainText();
    return {};
}

// Answers the next modal window (a dialog or a message box) as soon as it is
// up, from inside its own event loop.
void AnswerNextModal(std::function<void(QWidget*)> answer) {
    // Call this before the step that opens the window, since that step does not return until the
    // window is closed. The timer belongs to the application and so outlives this function. If no
    // modal window comes up, it goes on polling and would answer a later one.
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer = std::move(answer)] {
        QWidget* modal = QApplication::activeModalWidget();
        // Nothing is up yet: the timer stays running and looks again 10 ms later.
        if (modal == nullptr)
            return;
        // Stopped first, so that the answer is given once even if it lets events run. The timer is
        // deleted later, not here, because this lambda belongs to the timer's own connection and
        // is still running.
        poll->stop();
        poll->deleteLater();
        answer(modal);
    });
    poll->start(10);
}

// Records each change of a control's enabled state.
class EnabledChanges : public QObject {
public:
    explicit EnabledChanges(QWidget* control) : control_(control) {
        control_->installEventFilter(this);
    }
    // The state after each change, in order: disabling and enabling again would leave {false,
    // true}. An empty list means that the state never changed.
    QList<bool> states;

protected:
    // Qt sends EnabledChange after the state has changed, so isEnabled() already gives the new
    // value. Returning false passes the event on to the control, which behaves as if it were not
    // watched.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == control_ && event->type() == QEvent::EnabledChange)
            states << control_->isEnabled();
        return false;
    }

private:
    QWidget* control_;
};

}  // namespace

class DesignTest : public QObject {
    Q_OBJECT

private slots:
    // Only the row's index is passed, which spares registering DesignedControl as a meta type. The
    // window's name in the label keeps Form1.Memo1 and Form2.Memo1 apart.
    void controlsAreAsDesigned_data() {
        QTest::addColumn<int>("index");
        const auto& controls = DesignedControls();
        for (int i = 0; i < static_cast<int>(controls.size()); ++i) {
            const char* window = controls[i].window == Window::Main ? "Form1" : "Form2";
            QTest::addRow("%s.%s", window, controls[i].name) << i;
        }
    }

    // First come the checks that hold for any control, then those for its class, and last those
    // for text boxes. Each row gets a fresh program, and the editor's controls are checked without
    // opening the editor here.
    void controlsAreAsDesigned() {
        QFETCH(int, index);
        const DesignedControl& designed = DesignedControls()[index];
        ProgramUnderTest program(QByteArray("1000\r\n"));
        QWidget* window = WindowOf(designed.window);
        QWidget* control = ControlOf(designed);

        QVERIFY2(control->inherits(designed.kind), control->metaObject()->className());
        // window() climbs to the top-level window, so the control may sit inside another widget,
        // such as the main window's central one.
        QCOMPARE(control->window(), window);
        QCOMPARE(control->pos(), designed.geometry.topLeft());
        if (designed.geometry.width() != kSizedByText)
            QCOMPARE(control->size(), designed.geometry.size());
        // Null skips the check but an empty string does not: the editor's memo must still be empty
        // here, although the program was given a file with 1000 in it.
        if (designed.text != nullptr)
            QCOMPARE(TextOf(control), QString::fromUtf8(designed.text));
        QVERIFY2(kDesignFaces.contains(ShownFace(control->font())),
                 qPrintable(ShownFace(control->font())));
        QCOMPARE(QFontInfo(control->font()).pixelSize(), 11);
        // Qt makes push buttons in a dialog auto-default unless told otherwise, and Enter would
        // then press one. An ampersand in a caption would show up here as a shortcut.
        if (auto* button = qobject_cast<QPushButton*>(control)) {
            QVERIFY(!button->isDefault());
            QVERIFY(!button->autoDefault());
            QVERIFY(button->shortcut().isEmpty());
        }
        if (auto* list = qobject_cast<QAbstractItemView*>(control)) {
            QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
            // Only a list with a row in it has a row height to measure.
            if (list->model()->rowCount() > 0)
                QCOMPARE(list->visualRect(list->model()->index(0, 0)).height(), 13);
        }
        // Qt's own limit is 32767 characters, so this holds only if the program raised it.
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            QCOMPARE(edit->maxLength(), std::numeric_limits<int>::max());
        // The cast below cannot give null: rows with these settings are of kind QPlainTextEdit,
        // which the first check has already confirmed.
        if (!designed.textBox)
            return;
        auto* box = qobject_cast<QPlainTextEdit*>(control);
        QCOMPARE(box->isReadOnly(), designed.textBox->readOnly);
        QCOMPARE(box->verticalScrollBarPolicy(), designed.textBox->verticalScrollBar);
        QCOMPARE(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        // A word longer than the line is broken too, so no text runs out of sight sideways.
        QCOMPARE(box->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
        if (designed.textBox->readOnly) {
            QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
            // Making a QPlainTextEdit read-only leaves selection by mouse alone, so selection by
            // keyboard has to be switched on separately.
            QVERIFY(box->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard));
        }
        if (designed.textBox->background)
            QCOMPARE(box->palette().color(QPalette::Base), *designed.textBox->background);
        if (designed.textBox->text)
            QCOMPARE(box->palette().color(QPalette::Text), *designed.textBox->text);
    }

    void windowsHaveTheirDesignedFrames() {
        ProgramUnderTest program(QByteArray("1000\r\n"));
        // Opens the editor, so that both windows are up when their places and sizes are read.
        Form1->N7->trigger();
        struct Frame {
            QWidget* window;
            const char* caption;
            QSize client;
            Qt::WindowType kind;
            bool minimiseButton;
        };
        for (const Frame& frame : {Frame{Form1, "Тампел", QSize(424, 328), Qt::Window, true},
                                   Frame{Form2, "Кварцы", QSize(170, 387), Qt::Dialog, false}}) {
            QWidget* window = frame.window;
            QCOMPARE(window->windowTitle(), QString::fromUtf8(frame.caption));
            QCOMPARE(window->windowType(), frame.kind);
            const Qt::WindowFlags flags = window->windowFlags();
            // With this hint Qt adds no title bar buttons of its own accord, so the flags tested
            // next are the full say on which ones there are.
            QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
            QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
            QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
            QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
            QCOMPARE(flags.testFlag(Qt::WindowMinimizeButtonHint), frame.minimiseButton);
            // Equal limits are what keep the user from resizing the window.
            QCOMPARE(window->minimumSize(), window->maximumSize());
            // The main window's own size includes its menu bar, so its designed client area is
            // that of the central widget. The editor has no menu bar, and its size() already
            // leaves the frame out.
            QWidget* client = window == Form1 ? Form1->centralWidget() : window;
            QCOMPARE(client->size(), frame.client);
            // The designed place is that of the outer frame's corner, not of the client area
            // inside it.
            QCOMPARE(window->frameGeometry().topLeft(), QPoint(192, 107));
            QCOMPARE(window->palette().color(QPalette::Window),
                     window->palette().color(QPalette::Button));
            QVERIFY2(kDesignFaces.contains(ShownFace(window->font())),
                     qPrintable(ShownFace(window->font())));
            QCOMPARE(QFontInfo(window->font()).pixelSize(), 11);
        }
    }

    void theMenuIsAsDesigned() {
        ProgramUnderTest program(QByteArray("1000\r\n"));
        const QList<QAction*> bar = Form1->MainMenu1->actions();
        QCOMPARE(bar.size(), 2);
        // A menu appears in the bar as its menuAction(), while the second item is a plain action
        // with no menu to drop down.
        QCOMPARE(bar[0], Form1->N1->menuAction());
        QCOMPARE(bar[1], Form1->N7);
        QCOMPARE(Form1->N7->menu(), nullptr);
        QCOMPARE(Form1->N1->title(), QString::fromUtf8("Файл"));
        QCOMPARE(Form1->N1->actions(),
                 QList<QAction*>({Form1->N2, Form1->N3, Form1->N4, Form1->N5, Form1->N6}));
        struct Entry {
            QAction* action;
            const char* caption;
            bool enabled;
        };
        // The first two are disabled because no search has run yet;
        // findStaysEnabledWhileTheSearchRuns sees the first of them enabled after one.
        for (const Entry& entry :
             {Entry{Form1->N2, "Сохранить", false}, Entry{Form1->N4, "Печать", false},
              Entry{Form1->N6, "Выход", true}, Entry{Form1->N7, "Кварцы", true}}) {
            QCOMPARE(entry.action->text(), QString::fromUtf8(entry.caption));
            QCOMPARE(entry.action->isEnabled(), entry.enabled);
            QVERIFY(!entry.action->isSeparator());
        }
        QVERIFY(Form1->N3->isSeparator());
        QVERIFY(Form1->N5->isSeparator());
        // The bar is part of the designed window; the drop-down menu is the
        // platform's, like every menu.
        QVERIFY2(kDesignFaces.contains(ShownFace(Form1->MainMenu1->font())),
                 qPrintable(ShownFace(Form1->MainMenu1->font())));
        QCOMPARE(QFontInfo(Form1->MainMenu1->font()).pixelSize(), 11);
        QCOMPARE(ShownFace(Form1->N1->font()), PlatformFace());
        // No mnemonic letters anywhere in either window; the platform's
        // standard keys for Save, Print and Quit and no other shortcut key.
        // (Quit has none in Windows's scheme, which the offscreen platform
        // follows.)
        const std::map<const QAction*, QKeySequence::StandardKey> keys = {
            {Form1->N2, QKeySequence::Save},
            {Form1->N4, QKeySequence::Print},
            {Form1->N6, QKeySequence::Quit}};
        for (QWidget* window : {static_cast<QWidget*>(Form1), static_cast<QWidget*>(Form2)}) {
            // The search goes through all levels and takes in separators and actions that Qt made
            // itself, so these must have no shortcut either.
            for (const QAction* action : window->findChildren<QAction*>()) {
                const auto key = keys.find(action);
                // Where the platform has no keys for a standard action, keyBindings() is empty,
                // and the action must then have none, like those outside the map.
                QCOMPARE(action->shortcuts(), key == keys.end()
                                                  ? QList<QKeySequence>()
                                                  : QKeySequence::keyBindings(key->second));
                QVERIFY2(!action->text().contains('&'), qPrintable(action->text()));
            }
            // A QShortcut object works without any action, so the loop above would miss it.
            QVERIFY(window->findChildren<QShortcut*>().isEmpty());
        }
    }

    // No button is the editor's default: Enter in the text starts a line
    // and on a button does not save. (Escape does what Отмена does.)
    void enterInTheEditorDoesNotCloseIt() {
        ProgramUnderTest program(QByteArray("1000\r\n"));
        Form1->N7->trigger();
        // Keyboard focus takes effect only in an active window, so the keys must wait for this.
        QVERIFY(QTest::qWaitForWindowActive(Form2));
        for (QWidget* control :
             {static_cast<QWidget*>(Form2->Memo1), static_cast<QWidget*>(Form2->Button2)}) {
            control->setFocus();
            QTest::keyClick(control, Qt::Key_Return);
            QVERIFY(Form2->isVisible());
        }
        // One line feed comes from the file's "1000" line and one from Enter in the memo. Enter on
        // the button adds none.
        QCOMPARE(Form2->Memo1->toPlainText().count('\n'), 2);
        // The typed line is in the memo only; the file keeps its bytes because nothing was saved.
        QCOMPARE(program.ReadFile("Tampel.dat"), QByteArray("1000\r\n"));
    }

    void theErrorBoxIsAStopBoxWithOneOkButton() {
        // The expected title comes from this path: PAIRS.EXE loses its folder and extension and
        // becomes "Pairs".
        ProgramUnderTest program(QByteArray("1000\r\n"), QStringLiteral("/opt/radio/PAIRS.EXE"));
        // With no function set to stand in for it, the program builds its real QMessageBox, which
        // the poll below can find.
        ErrorDisplay::SetBox(nullptr);
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        QString title;
        QString text;
        QString face;
        // The values are copied out and compared after Find returns. A comparison that failed in
        // here would return before accept(), leaving the box open and Find waiting for it.
        AnswerNextModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box != nullptr);
            face = ShownFace(box->font());
            icon = box->icon();
            buttons = box->standardButtons();
            title = box->windowTitle();
            text = box->text();
            box->accept();
        });
        program.Find("abc", "500");
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(title, QStringLiteral("Pairs"));
        QCOMPARE(text, QStringLiteral("'abc' is not a valid integer value."));
        QCOMPARE(face, PlatformFace());
    }

    // The kept copy's path comes from the error's data, in full however
    // long, on a line of its own after the message and its full stop.
    void theErrorBoxNamesAKeptCopyOnALineOfItsOwn() {
        // The path is over 5000 characters long, so a message cut to a fixed length would fail the
        // comparison.
        const std::string kept = "/srv/" + std::string(5000, 'd') + "/report.tmv.new";
        QString text;
        ErrorDisplay::SetBox([&](const QString&, const QString& shown) { text = shown; });
        ErrorDisplay::Show(tampel::KeptSaveError(kept));
        // The function set above refers to this test's local text, so it must be gone before the
        // test returns.
        ErrorDisplay::SetBox(nullptr);
        QCOMPARE(text,
                 QString::fromStdString("Stream write error.\nThe new file is kept as " + kept));
    }

    void theSaveDialogProposesTheReportNameAsDesigned() {
        ProgramUnderTest program(QByteArray("1000\r\n"));
        // A disabled action ignores trigger(), so a search has to enable saving first.
        program.Find("465000", "500");
        // The filters, the overwrite flag and the mode start at values other than the expected
        // ones, so the test fails if no dialog comes up.
        QStringList filters{"(no dialog)"};
        QString suffix;
        bool confirmsOverwrite = true;
        QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
        QStringList proposed;
        QString face;
        AnswerNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog != nullptr);
            face = ShownFace(dialog->font());
            filters = dialog->nameFilters();
            suffix = dialog->defaultSuffix();
            confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            mode = dialog->acceptMode();
            proposed = dialog->selectedFiles();
            // Cancelling lets the trigger below return without a file being written, and the test
            // then checks that this raised no error.
            dialog->reject();
        });
        Form1->N2->trigger();
        QCOMPARE(filters, QStringList({"*.tmv"}));
        QCOMPARE(suffix, QString());
        QVERIFY(!confirmsOverwrite);
        QCOMPARE(mode, QFileDialog::AcceptSave);
        QCOMPARE(proposed.size(), 1);
        // The dialog gives a full path, whose folder depends on where the program runs, so only
        // the name is compared.
        QCOMPARE(QFileInfo(proposed[0]).fileName(), QStringLiteral("noname.tmv"));
        QVERIFY(program.errors.isEmpty());
        QCOMPARE(face, PlatformFace());
    }

    // Only the two designed windows take the design face: the application's
    // font stays the platform's own, so that whatever has no face of its own
    // (dialogs, message boxes, menus, tooltips) follows the platform's
    // changes.
    void everythingElseKeepsThePlatformsFace() {
        ProgramUnderTest program(QByteArray("1000\r\n"));
        // On a system whose own face is one of the design faces, the checks here could not tell
        // the two apart.
        QVERIFY2(!kDesignFaces.contains(PlatformFace()),
                 "the platform's face must differ from the design face for this test");
        QCOMPARE(QApplication::font(), QFontDatabase::systemFont(QFontDatabase::GeneralFont));
        QCOMPARE(ShownFace(QToolTip::font()), PlatformFace());
    }

    // Nothing can reach the button while the search runs: it stays enabled,
    // so that the focus does not leave it.
    void findStaysEnabledWhileTheSearchRuns() {
        ProgramUnderTest program(QByteArray("1000\r\n1490\r\n"));
        EnabledChanges changes(Form1->Button1);
        program.ClickFind();
        // Shows that the search did run; otherwise an empty list of changes would prove nothing.
        QVERIFY(Form1->N2->isEnabled());
        QCOMPARE(changes.states, QList<bool>());
    }

    // Showing the editor again loads the file, but a memo that already holds
    // the file's text keeps its cursor and its undo history.
    void anEqualTextLeavesTheEditorsMemoUntouched() {
        ProgramUnderTest program(QByteArray("1000\r\n1490\r\n"));
        Form1->N7->trigger();
        Form2->Memo1->moveCursor(QTextCursor::End);
        // Typing a character and deleting it leaves the text equal to the file's but gives the
        // memo an undo history. The cursor ends at position 10, after "1000\n1490\n".
        ProgramUnderTest::TypeKeys(Form2->Memo1, QStringLiteral("7"));
        QTest::keyClick(Form2->Memo1, Qt::Key_Backspace);
        const int cursor = Form2->Memo1->textCursor().position();
        QTest::mouseClick(Form2->Button2, Qt::LeftButton);
        Form1->N7->trigger();
        QCOMPARE(Form2->Memo1->toPlainText(), QStringLiteral("1000\n1490\n"));
        // Setting the text again, even to the same text, would put the cursor back at 0 and clear
        // the undo history.
        QCOMPARE(Form2->Memo1->textCursor().position(), cursor);
        QVERIFY(Form2->Memo1->document()->isUndoAvailable());
    }
};

// Creates a full QApplication before the tests run, which the widgets, fonts and palette used here
// need.
QTEST_MAIN(DesignTest)
#include "DesignTest.moc"
