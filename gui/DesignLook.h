#pragma once

class QWidget;

// The windows' common look: "MS Sans Serif" at 11 pixels (the platform's
// sans-serif where it is missing) on the button-face colour.
void ApplyDesignLook(QWidget* window);
