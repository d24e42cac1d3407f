// The main window on the largest search: from the click on Find to the window
// repainted with the new results, in a fresh process, with its peak memory.
// Run with QT_QPA_PLATFORM=offscreen, or under a display.
#include <sys/resource.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>

#include "ErrorDisplay.h"
#include "LineListModel.h"
#include "LineListView.h"
#include "Startup.h"
#include "Unit1.h"
#include "Unit2.h"

namespace {

struct Timing {
    double click;    // the Find handler: the search and the model reset
    double repaint;  // the views laid out and painted
    double Total() const { return click + repaint; }
};

Timing ClickFind() {
    QElapsedTimer timer;
    timer.start();
    Form1->Button1->click();
    const double click = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    Form1->repaint();
    return {click, static_cast<double>(timer.nsecsElapsed()) / 1e6};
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

    const auto windows = StartTampel(QApplication::applicationFilePath());
    TForm1& mainWindow = *windows->mainWindow;
    QApplication::processEvents();
    mainWindow.Edit2->setText(QStringLiteral("500000"));
    std::printf("before the first search: peak %ld MB\n", PeakMegabytes());

    const Timing first = ClickFind();
    std::printf(
        "first search, click to repaint: %.1f ms (handler %.1f, repaint %.1f), %d result rows, "
        "peak %ld MB\n",
        first.Total(), first.click, first.repaint, mainWindow.ListBox2Lines->rowCount(),
        PeakMegabytes());
    mainWindow.ListBox2->scrollToBottom();
    mainWindow.repaint();
    for (int round = 2; round <= 5; ++round) {
        const Timing again = ClickFind();
        std::printf("search %d, click to repaint: %.1f ms (handler %.1f, repaint %.1f)\n", round,
                    again.Total(), again.click, again.repaint);
    }

    const QString reportPath = folder.filePath("report.tmv");
    mainWindow.SaveDialog1.ask = [&](QWidget*, const QString&) { return reportPath; };
    QElapsedTimer timer;
    timer.start();
    mainWindow.N2->trigger();
    std::printf("saving the report (%lld bytes): %.1f ms\n", QFileInfo(reportPath).size(),
                static_cast<double>(timer.nsecsElapsed()) / 1e6);
    std::printf("peak memory of the process: %ld MB\n", PeakMegabytes());
    return 0;
}
