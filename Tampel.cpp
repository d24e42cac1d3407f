// Tampel: picks quartz crystal pairs for AM/FM radio stations.
#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <memory>

#include "ApplicationTitle.h"
#include "Unit1.h"
#include "Unit2.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(ApplicationTitle(QApplication::applicationFilePath()));
    QApplication::setWindowIcon(QIcon(QPixmap(QStringLiteral(":/Tampel.xpm"))));
    // The main window closes the program itself; the editor only hides.
    QApplication::setQuitOnLastWindowClosed(false);

    const auto mainWindow = std::make_unique<TForm1>();
    const auto editor = std::make_unique<TForm2>();
    mainWindow->show();
    return QApplication::exec();
}
