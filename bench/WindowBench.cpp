// The main window on the largest search: from the click on Find to the window
// repainted with the new results, in a fresh process, with its peak memory.
// Run with QT_QPA_PLATFORM=offscreen, or under a display.
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>

#include "ErrorDisplay.h"
#include "LineListModel.h"
#include "LineListView.h"
#include "Unit1.h"
#include "Unit2.h"

namespace {

double ClickFindMs() {
    QElapsedTimer timer;
    timer.start();
    Form1->Button1->click();
    Form1->repaint();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

long PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QTemporaryDir folder;
    QFile::copy(QStringLiteral(TAMPEL_BENCH_DATA "/worst-case.dat"), folder.filePath("Tampel.dat"));
    QDir::setCurrent(folder.path());
    ErrorDisplay::SetBox([](const QString&, const QString& text) {
        std::fprintf(stderr, "error: %s\n", qPrintable(text));
    });

    TForm1 mainWindow;
    TForm2 editor;
    mainWindow.show();
    QApplication::processEvents();
    mainWindow.Edit2->setText(QStringLiteral("500000"));
    std::printf("before the first search: peak %ld MB\n", PeakMegabytes());

    const double first = ClickFindMs();
    std::printf("first search, click to repaint: %.1f ms, %d result rows, peak %ld MB\n", first,
                mainWindow.ListBox2Lines->rowCount(), PeakMegabytes());
    mainWindow.ListBox2->scrollToBottom();
    mainWindow.repaint();
    for (int round = 2; round <= 5; ++round) {
        std::printf("search %d, click to repaint: %.1f ms\n", round, ClickFindMs());
    }
    std::printf("peak memory of the process: %ld MB\n", PeakMegabytes());
    return 0;
}
