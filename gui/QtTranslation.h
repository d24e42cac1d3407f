// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

// Installs Qt's own translation into the running QApplication for the
// user's interface languages: the texts of Qt's standard menus and dialogs
// (a text field's context menu, the print and file dialogs). The program's
// own texts are Russian whatever the language. On Linux the translation is
// the system's (Debian's qt6-translations-l10n), on Windows the one shipped
// in the "translations" folder beside the program. Without one for the
// user's language, Qt's texts stay English.
void InstallQtTranslation();
