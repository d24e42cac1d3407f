// Tampel: picks quartz crystal pairs for AM/FM radio stations.
#include <QApplication>

#include "Startup.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const auto windows = StartTampel(QApplication::applicationFilePath());
    return QApplication::exec();
}
