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

// Chooses the default face, once the QApplication is made. Under Wine, the
// windows platform's default face, "MS Shell Dlg", is no font that Wine
// has, and Qt's FreeType font database takes whatever face comes first in
// its place (DejaVu Math TeX Gyre, say): there it stands for DejaVu Sans,
// Debian's default sans face, as on Linux, or else Liberation Sans, at the
// size Wine gives. That is the face of the menus, tooltips and message
// boxes and of the printed page. Does nothing on a real Windows, nor on
// other systems or platforms.
void ChooseDefaultFace();

#if defined(_WIN32)
// Whether this Windows program runs under Wine rather than on Windows.
bool RunsUnderWine();
#endif
