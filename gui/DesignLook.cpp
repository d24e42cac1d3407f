#include "DesignLook.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QWidget>

namespace {

// "MS Sans Serif", or the nearest face this system has.
QFont DesignFace() {
    // Narrow faces of similar metrics first; the style hint finds the rest.
    static const bool substituted = [] {
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Arial"),
                                    QStringLiteral("Liberation Sans"),
                                    QStringLiteral("Nimbus Sans"), QStringLiteral("Helvetica")});
        return true;
    }();
    (void)substituted;
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace

void UseDesignFaceThroughout() {
    QFont font = QApplication::font();
    font.setFamily(DesignFace().family());
    font.setStyleHint(QFont::SansSerif);
    QApplication::setFont(font);
}

void ApplyDesignLook(QWidget* window) {
    QFont font = DesignFace();
    font.setPixelSize(11);
    window->setFont(font);
    QPalette colours = window->palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    window->setPalette(colours);
    window->setAutoFillBackground(true);
}
