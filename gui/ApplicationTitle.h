// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

// The title of the program and of every error box, from the program file's
// path: the file name cut at its first full stop, all but the first
// character in lower case ("C:\Radio\SELECT.V2.EXE" gives "Select").
QString ApplicationTitle(const QString& programPath);
