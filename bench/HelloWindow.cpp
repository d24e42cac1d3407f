// The reference for start-up memory: a hello-world Qt window, built by the
// same CMake as the program. Prints its resident memory once the window is
// painted and the event loop is idle.
#include <QApplication>
#include <QLabel>
#include <cstdio>

#include "WindowFigures.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QLabel window(QStringLiteral("Hello, world"));
    PaintWatch painted(&window);
    window.show();
    if (!painted.RunUntilPaintedAndIdle()) {
        std::fprintf(stderr, "the window was not painted\n");
        return 1;
    }
    std::printf("startup_kb=%ld\n", ResidentKilobytes());
    return 0;
}
