// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// Printing the largest report (worst case: 990,011 lines) to a PDF file, the
// way the program did before and the way it does now, each in a fresh
// process, in alternating order, with each process's time and peak memory.
//   tampel_print_bench [rounds]     (default 3; QT_QPA_PLATFORM=offscreen)
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

#include "AllocatorTuning.h"
#include "ErrorDisplay.h"
#include "PrinterCanvas.h"
#include "Startup.h"
#include "Unit1.h"
#include "WindowFigures.h"

namespace {

// The print as the program made it before: Qt's PDF printer writing the file
// in place, in the same face, with the C library's allocator as it comes.
void PrintAsBefore(TForm1& mainWindow, const QString& pdf) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setResolution(300);
    QPainter painter(&printer);
    painter.setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    PrinterCanvas canvas(printer, painter, &mainWindow);
    tampel::PrintReport(canvas, mainWindow.Edit1->text().toStdString(),
                        mainWindow.Edit2->text().toStdString(), mainWindow.Memo3);
}

// The print as the program makes it now: the Print command.
void PrintAsNow(TForm1& mainWindow, const QString& pdf) {
    mainWindow.PrintDialog1.ask = [pdf](QWidget*, QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    mainWindow.N4->trigger();
}

// One print in this process; prints "seconds searchPeakMB printPeakMB pages".
int PrintOnce(int argc, char** argv, bool now) {
    if (now)
        TuneAllocator();
    QApplication application(argc, argv);
    QTemporaryDir folder;
    QFile::copy(QStringLiteral(TAMPEL_BENCH_DATA "/worst-case.dat"), folder.filePath("Tampel.dat"));
    QDir::setCurrent(folder.path());
    ErrorDisplay::SetBox([](const QString&, const QString& text) {
        std::fprintf(stderr, "error: %s\n", qPrintable(text));
    });
    const auto windows = StartTampel(QApplication::applicationFilePath());
    TForm1& mainWindow = *windows->mainWindow;
    mainWindow.Edit2->setText(QStringLiteral("500000"));
    mainWindow.Button1->click();
    const long searchPeak = PeakKilobytes() / 1024;

    const QString pdf = folder.filePath("report.pdf");
    QElapsedTimer timer;
    timer.start();
    if (now)
        PrintAsNow(mainWindow, pdf);
    else
        PrintAsBefore(mainWindow, pdf);
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    std::printf("%.2f %ld %ld %lld\n", seconds, searchPeak, PeakKilobytes() / 1024,
                QFileInfo(pdf).size());
    return 0;
}

struct Figures {
    double seconds = 0;
    long searchPeak = 0;
    long printPeak = 0;
    long long bytes = 0;
};

Figures RunChild(const char* method) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {method});
    child.waitForFinished(-1);
    Figures figures;
    std::sscanf(child.readAllStandardOutput().constData(), "%lf %ld %ld %lld", &figures.seconds,
                &figures.searchPeak, &figures.printPeak, &figures.bytes);
    return figures;
}

void Report(const char* method, const Figures& f) {
    std::printf(
        "  %-7s %6.2f s   peak %4ld MB after the search, %4ld MB after printing (+%ld), "
        "%lld bytes\n",
        method, f.seconds, f.searchPeak, f.printPeak, f.printPeak - f.searchPeak, f.bytes);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--before") == 0)
        return PrintOnce(argc, argv, false);
    if (argc == 2 && std::strcmp(argv[1], "--now") == 0)
        return PrintOnce(argc, argv, true);

    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
    std::printf("printing the worst-case report (990,011 lines) to PDF, %d rounds\n", rounds);
    for (int round = 1; round <= rounds; ++round) {
        // Alternate which goes first, so that neither always meets a cold
        // or a warm machine.
        const bool nowFirst = round % 2 == 0;
        const Figures first = RunChild(nowFirst ? "--now" : "--before");
        const Figures second = RunChild(nowFirst ? "--before" : "--now");
        const Figures& before = nowFirst ? second : first;
        const Figures& now = nowFirst ? first : second;
        std::printf("round %d: now / before = %.2f\n", round, now.seconds / before.seconds);
        Report("before", before);
        Report("now", now);
    }
    return 0;
}
