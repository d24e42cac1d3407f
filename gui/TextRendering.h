// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

// Chooses how text is drawn, before the QApplication is made. Under Wine,
// Windows's own text drawing (GDI) draws the design face's stand-in at 11
// pixels with glyphs wider than the advances it reports, so that zeros run
// into each other: there the windows platform draws text with Qt's own
// FreeType rasteriser instead. A platform chosen through QT_QPA_PLATFORM
// stays as chosen. Does nothing on a real Windows, whose design face draws
// right, nor on other systems.
void ChooseTextRendering();

#if defined(_WIN32)
// Whether this Windows program runs under Wine rather than on Windows.
bool RunsUnderWine();
#endif
