/*
 * Sets a font and a background on one window, whose child widgets take up the font from it. The
 * font's substitutes are registered for the whole process, on the first call only.
 */
#include "DesignLook.h"

#include <QFont>
#include <QPalette>
#include <QWidget>

void ApplyDesignLook(QWidget* window) {
    // Narrow faces of similar metrics first; the style hint finds the rest.
    static const bool substituted = [] {
        // The table is global and each call appends to it, so repeating this for every window
        // would pile up duplicates.
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Arial"),
                                    QStringLiteral("Liberation Sans"),
                                    QStringLiteral("Nimbus Sans"), QStringLiteral("Helvetica")});
        return true;
    }();
    (void)substituted;
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    // Pixels rather than points keep the text size independent of the screen's DPI setting.
    font.setPixelSize(11);
    window->setFont(font);
    QPalette colours = window->palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    window->setPalette(colours);
    window->setAutoFillBackground(true);
}
