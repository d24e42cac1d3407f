// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "TextRendering.h"

#include <QByteArray>
#include <QFont>
#include <QGuiApplication>
#include <QtGlobal>

#if defined(Q_OS_WIN)
#include <windows.h>

// Adjusts Qt's text drawing under Wine and leaves it alone elsewhere. ChooseTextRendering sets an
// environment variable that Qt reads while the QApplication is constructed; ChooseDefaultFace asks
// the finished application for its platform and font.
bool RunsUnderWine() {
    // Wine's ntdll has this export; Windows's has not.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

void ChooseTextRendering() {
    if (RunsUnderWine() && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("windows:fontengine=freetype"));
}

void ChooseDefaultFace() {
    // Another platform may have been chosen through QT_QPA_PLATFORM; its fonts stay as they are.
    if (RunsUnderWine() && QGuiApplication::platformName() == QLatin1String("windows")) {
        QFont::insertSubstitutions(
            QGuiApplication::font().family(),
            {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    }
}
#else
void ChooseTextRendering() {}

void ChooseDefaultFace() {}
#endif
