// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "ProgramUnderTest.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ErrorDisplay.h"
#include "LineListModel.h"

// Runs the program in a temporary folder made the current one, plays the user's typing and clicks
// as Qt events, and collects error boxes in a list. Both constructors fill the folder before
// Start, so the program finds its files there from its first step. The current folder, the
// error-box handler and Form1 belong to the whole process, so two instances must not overlap.
// Tests act through Find or Type, then read Results and take the errors.
ProgramUnderTest::ProgramUnderTest(std::optional<QByteArray> crystalList,
                                   const QString& programPath)
    : previousFolder_(QDir::currentPath()) {
    QDir::setCurrent(folder_.path());
    if (crystalList)
        WriteFile(QStringLiteral("Tampel.dat"), *crystalList);
    Start(programPath);
}

ProgramUnderTest::ProgramUnderTest(const std::function<void()>& setUpFolder)
    : previousFolder_(QDir::currentPath()) {
    QDir::setCurrent(folder_.path());
    setUpFolder();
    Start(QString());
}

void ProgramUnderTest::Start(const QString& programPath) {
    // Installed before StartTampel so that an error during start-up is recorded too; Form1 can
    // still be null at that point, hence the check.
    ErrorDisplay::SetBox([this](const QString& title, const QString& text) {
        errors.append({title, text, Form1 != nullptr && Form1->isVisible()});
    });
    windows_ =
        StartTampel(programPath.isEmpty() ? QApplication::applicationFilePath() : programPath);
    Form1->activateWindow();
    if (!QTest::qWaitForWindowExposed(Form1))
        qFatal("the main window did not come up");
}

ProgramUnderTest::~ProgramUnderTest() {
    // The windows go first, while the handler can still record an error from closing them. The
    // handler holds this, so it is removed before errors is destroyed, and the current folder is
    // switched back before folder_ deletes the directory in its own destructor.
    windows_.reset();
    ErrorDisplay::SetBox(nullptr);
    QDir::setCurrent(previousFolder_);
}

QByteArray ProgramUnderTest::ReadFile(const QString& name) const {
    QFile file(Path(name));
    // The marker makes a later comparison of contents fail with the file's name in it.
    if (!file.open(QIODevice::ReadOnly))
        return "(cannot read " + name.toUtf8() + ")";
    return file.readAll();
}

void ProgramUnderTest::WriteFile(const QString& name, const QByteArray& bytes) const {
    QFile file(Path(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write a test file");
}

QStringList ProgramUnderTest::Rows(const LineListModel& model) {
    QStringList rows;
    for (int i = 0; i < model.rowCount(); ++i)
        rows << model.index(i).data().toString();
    return rows;
}

void ProgramUnderTest::Type(QLineEdit* field, const QString& text) {
    field->setFocus();
    // Selecting and deleting first empties the field even when text is empty and no key follows.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    TypeKeys(field, text);
}

void ProgramUnderTest::TypeKeys(QWidget* target, const QString& text) {
    for (const QChar character : text) {
        if (character == '\n') {
            QTest::keyClick(target, Qt::Key_Return);
            continue;
        }
        // Key events that carry their text, so that any alphabet can be typed.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(character));
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
}

void ProgramUnderTest::ClickFind() {
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
}

void ProgramUnderTest::Find(const QString& intermediate, const QString& deviation) {
    Type(Form1->Edit1, intermediate);
    Type(Form1->Edit2, deviation);
    ClickFind();
}

QStringList ProgramUnderTest::Results() {
    return Rows(*Form1->ListBox2Lines);
}

QList<ProgramUnderTest::ErrorBox> ProgramUnderTest::TakeErrors() {
    QList<ErrorBox> taken;
    // The swap leaves errors empty, so each box is handed out once.
    taken.swap(errors);
    return taken;
}

QString ProgramUnderTest::TakeOneError() {
    const QList<ErrorBox> taken = TakeErrors();
    if (taken.size() == 1)
        return taken[0].text;
    QStringList texts;
    for (const ErrorBox& box : taken)
        texts << box.text;
    // Two boxes with texts A and B give "(2 error boxes: A | B)". The texts are inserted last, so
    // a percent sign in one of them is not taken for a placeholder.
    return taken.isEmpty() ? QStringLiteral("(no error box)")
                           : QStringLiteral("(%1 error boxes: %2)")
                                 .arg(taken.size())
                                 .arg(texts.join(QStringLiteral(" | ")));
}

QByteArray CloseCrystals(int count) {
    QByteArray list;
    // A count of 3 gives 1000, 1001 and 1002, each ended by CR LF; a count of 0 gives an empty
    // list.
    for (int f = 1000; f < 1000 + count; ++f)
        list += QByteArray::number(f) + "\r\n";
    return list;
}

QByteArray Fixture(const char* name) {
    // TAMPEL_FIXTURES is a string literal set by the build, joined to the slash at compile time.
    QFile file(QStringLiteral(TAMPEL_FIXTURES "/") + QString::fromUtf8(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return file.readAll();
}
