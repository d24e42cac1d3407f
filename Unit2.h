#pragma once

#include <QWidget>

// The crystal list editor window.
class TForm2 final : public QWidget {
public:
    TForm2();
};

extern TForm2* Form2;
