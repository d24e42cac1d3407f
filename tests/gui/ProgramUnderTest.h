// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>

#include "Startup.h"
#include "Unit1.h"
#include "Unit2.h"

class LineListModel;
class QLineEdit;

// The program started by its start-up, in a fresh folder that holds the given
// crystal list (or none), with the error box answered by the test. The
// program file is the test's own unless programPath names another.
class ProgramUnderTest {
public:
    struct ErrorBox {
        QString title;
        QString text;
        bool mainWindowVisible;
    };

    explicit ProgramUnderTest(std::optional<QByteArray> crystalList,
                              const QString& programPath = QString());
    // The program started in a fresh folder that setUpFolder, run in that
    // folder, fills first.
    explicit ProgramUnderTest(const std::function<void()>& setUpFolder);
    ~ProgramUnderTest();

    QString Path(const QString& name) const { return folder_.filePath(name); }
    QByteArray ReadFile(const QString& name) const;
    void WriteFile(const QString& name, const QByteArray& bytes) const;

    static QStringList Rows(const LineListModel& model);
    // Replaces a field's text by typing, as a user does.
    static void Type(QLineEdit* field, const QString& text);
    // Types text into a control; a line feed is the Enter key.
    static void TypeKeys(QWidget* target, const QString& text);
    void ClickFind();
    // Types IF and D into their fields and clicks Find.
    void Find(const QString& intermediate, const QString& deviation);
    // The result list's rows.
    static QStringList Results();
    // The errors shown since the last call.
    QList<ErrorBox> TakeErrors();
    // The text of the one error shown since the last call; when there was
    // not exactly one, what there was instead ("(no error box)", "(2 error
    // boxes: ...)"), so that comparing it with a message fails naming that.
    QString TakeOneError();

    QList<ErrorBox> errors;

private:
    void Start(const QString& programPath);

    QTemporaryDir folder_;
    QString previousFolder_;
    std::unique_ptr<TampelWindows> windows_;
};

// A crystal list of `count` crystals from 1000 Hz up, one hertz apart: with
// IF 0 and a large deviation every pair matches at every harmonic.
QByteArray CloseCrystals(int count);

QByteArray Fixture(const char* name);
