// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

QString QtTranslationsFolder() {
#ifdef Q_OS_WIN
    // Qt's own translations path is the folder Qt was built into, on the
    // build machine.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
#else
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
}

}  // namespace

void InstallQtTranslation() {
    // Qt Widgets' and Print Support's texts are all in qtbase_<language>.qm,
    // which needs no other catalogue (qt_<language>.qm only gathers qtbase's
    // and other modules').
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QtTranslationsFolder()))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}
