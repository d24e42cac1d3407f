#pragma once

class QWidget;

// Makes the windows' face the application's face, at the platform's size, so
// that Qt's own dialogs, and the text that Qt lays out before a control takes
// its window's font, use the one face the windows load anyway: a second face
// costs a few hundred KiB of memory from start-up on. Call once, before any
// window is made.
void UseDesignFaceThroughout();

// The windows' common look: "MS Sans Serif" at 11 pixels (the platform's
// sans-serif where it is missing) on the button-face colour.
void ApplyDesignLook(QWidget* window);
