#pragma once

class QWidget;

// The designed windows' common look: "MS Sans Serif" at 11 pixels (the
// nearest sans-serif face where it is missing) on the button-face colour.
// Only the window and its controls take the face: dialogs, message boxes,
// drop-down and context menus and tooltips keep the platform's face and
// follow its changes.
void ApplyDesignLook(QWidget* window);
