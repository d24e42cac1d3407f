/*
 * Builds the editor window with a fixed size and place, and makes it reachable through the global
 * Form2 pointer.
 */
#include "Unit2.h"

#include "DesignLook.h"

TForm2* Form2 = nullptr;

TForm2::TForm2() {
    Form2 = this;
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromUtf8("Кварцы"));
    ApplyDesignLook(this);
    setFixedSize(170, 387);
    move(192, 107);
}
