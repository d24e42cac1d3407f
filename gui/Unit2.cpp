// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "Unit2.h"

#include <QPushButton>

#include "CappedTextEdit.h"
#include "Cp1251.h"
#include "CrystalFile.h"
#include "CrystalList.h"
#include "DesignLook.h"
#include "ErrorDisplay.h"
#include "Failure.h"
#include "FileSave.h"
#include "ListText.h"

TForm2* Form2 = nullptr;

namespace {

// The memo's lines joined by LF. Raw text keeps no-break spaces; blocks and
// typed line separators are line breaks.
QString MemoLines(const QPlainTextEdit& memo) {
    QString text = memo.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QChar('\n'));
    text.replace(QChar::LineSeparator, QChar('\n'));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    return text;
}

// The file's bytes as memo lines; the bytes hold CR LF breaks only.
QString LinesOf(const std::string& bytes) {
    QString text = QString::fromStdString(tampel::Cp1251ToUtf8(bytes));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

// The memo's text with CR LF between lines, in Windows-1251.
std::string BytesOf(QString lines) {
    return tampel::Utf8ToCp1251(lines.replace(QChar('\n'), QStringLiteral("\r\n")).toStdString());
}

}  // namespace

TForm2::TForm2() {
    Form2 = this;
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromUtf8("Кварцы"));
    ApplyDesignLook(this);
    setFixedSize(170, 387);
    move(192, 107);

    Memo1 = new CappedTextEdit(tampel::CrystalListByteLimit, this);
    Memo1->setGeometry(8, 8, 153, 345);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setTabChangesFocus(true);
    Memo1->setAccessibleName(QString::fromUtf8("Список кварцев"));
    Button1 = new QPushButton(QString::fromUtf8("Сохранить"), this);
    Button1->setGeometry(8, 360, 75, 25);
    Button2 = new QPushButton(QString::fromUtf8("Отмена"), this);
    Button2->setGeometry(88, 360, 73, 25);
    for (QPushButton* button : {Button1, Button2}) {
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::StrongFocus);
    }
    QWidget::setTabOrder(Memo1, Button1);
    QWidget::setTabOrder(Button1, Button2);

    connect(Button1, &QPushButton::clicked, this,
            ErrorDisplay::Guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this,
            ErrorDisplay::Guarded([this] { Button2Click(); }));
}

TForm2::~TForm2() {
    Form2 = nullptr;
}

void TForm2::setVisible(bool visible) {
    if (visible && !isVisible()) {
        ErrorDisplay::Guarded([this] { FormShow(); })();
        Memo1->setFocus();
    }
    QDialog::setVisible(visible);
}

void TForm2::reject() {
    Button2Click();
}

void TForm2::FormShow() {
    Button1->setEnabled(true);
    QByteArray bytes;
    try {
        bytes = ReadCrystalFile();
    } catch (const tampel::StreamReadError&) {
        // The memo keeps an older text, which Save would write over the file.
        Button1->setEnabled(false);
        throw;
    }
    const std::string normalised =
        tampel::NormaliseLineBreaks({bytes.data(), static_cast<std::size_t>(bytes.size())});
    if (normalised.size() > tampel::CrystalListByteLimit) {
        // Saving the memo now would replace the file with less than it holds.
        Memo1->clear();
        Button1->setEnabled(false);
        throw tampel::Failure(CappedTextEdit::kOverCapacity);
    }
    const QString text = LinesOf(normalised);
    if (text != MemoLines(*Memo1))
        Memo1->setPlainText(text);
}

void TForm2::Button1Click() {
    tampel::SaveFile(tampel::CrystalFileName, BytesOf(MemoLines(*Memo1)), tampel::CrystalFileName);
    keepOpen_ = false;
    emit CrystalListSaved();
    if (!keepOpen_)
        hide();
}

void TForm2::KeepOpen() {
    keepOpen_ = true;
}

void TForm2::Button2Click() {
    hide();
}
