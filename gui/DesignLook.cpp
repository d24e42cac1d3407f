#include "DesignLook.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QWidget>

namespace {

// Gives font the windows' face: "MS Sans Serif", or the nearest face this
// system has.
void SetDesignFace(QFont& font) {
    // Narrow faces of similar metrics first; the style hint finds the rest.
    static const bool substituted = [] {
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Arial"),
                                    QStringLiteral("Liberation Sans"),
                                    QStringLiteral("Nimbus Sans"), QStringLiteral("Helvetica")});
        return true;
    }();
    (void)substituted;
    font.setFamily(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
}

}  // namespace

void UseDesignFaceThroughout() {
    QFont font = QApplication::font();
    SetDesignFace(font);
    QApplication::setFont(font);
}

void ApplyDesignLook(QWidget* window) {
    QFont font;
    SetDesignFace(font);
    font.setPixelSize(11);
    window->setFont(font);
    QPalette colours = window->palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    window->setPalette(colours);
    window->setAutoFillBackground(true);
}
