// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// Printing the largest report (worst case: 990,011 lines) to a PDF file, the
// ways the program did before and the way it does now, each in a fresh
// process, in rotating order, with each process's time (wall clock, and
// processor time, which other work on the machine disturbs less) and peak
// memory:
//   before  Qt's PDF printer writing the file in place, every line drawn
//           with QPainter::drawText;
//   text    the Print command with every line drawn with QPainter::drawText,
//           each shaped anew;
//   now     the Print command: report lines as glyph runs of words shaped
//           once, a page's lines drawn together.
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
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "AllocatorTuning.h"
#include "ErrorDisplay.h"
#include "Median.h"
#include "PrintJob.h"
#include "PrinterCanvas.h"
#include "Startup.h"
#include "Unit1.h"
#include "WindowFigures.h"

namespace {

// A printer canvas that draws report lines as any other text: each one
// shaped anew by QPainter::drawText, as the program did before.
class EveryLineShaped final : public tampel::ReportCanvas {
public:
    explicit EveryLineShaped(PrinterCanvas& canvas) : canvas_(canvas) {}
    void SetFontSize(int points) override { canvas_.SetFontSize(points); }
    void DrawText(int x, int y, std::string_view text) override { canvas_.DrawText(x, y, text); }
    void DrawReportLine(int x, int y, std::string_view line) override {
        canvas_.DrawText(x, y, line);
    }
    int LineSpacing() override { return canvas_.LineSpacing(); }
    int PageHeight() override { return canvas_.PageHeight(); }
    void EndPage() override { canvas_.EndPage(); }
    bool StartPage(int page, int pageCount) override { return canvas_.StartPage(page, pageCount); }

private:
    PrinterCanvas& canvas_;
};

void DrawReport(TForm1& mainWindow, tampel::ReportCanvas& canvas) {
    tampel::PrintReport(canvas, mainWindow.Edit1->text().toStdString(),
                        mainWindow.Edit2->text().toStdString(), mainWindow.Memo3);
}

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
    EveryLineShaped lines(canvas);
    DrawReport(mainWindow, lines);
}

// The Print command's job, with every report line shaped anew.
void PrintEveryLineShaped(TForm1& mainWindow, const QString& pdf) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    PrintJob job(printer);
    PrinterCanvas canvas(job.Pages(), job.Painter(), &mainWindow);
    EveryLineShaped lines(canvas);
    DrawReport(mainWindow, lines);
    job.Finish();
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

enum class Way { kBefore, kText, kNow };
constexpr Way kWays[] = {Way::kBefore, Way::kText, Way::kNow};

const char* Name(Way way) {
    constexpr const char* kNames[] = {"before", "text", "now"};
    return kNames[static_cast<int>(way)];
}

// One print in this process; prints "seconds cpuSeconds searchPeakMB
// printPeakMB bytes".
int PrintOnce(int argc, char** argv, Way way) {
    if (way != Way::kBefore)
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
    const std::clock_t cpuStart = std::clock();
    switch (way) {
        case Way::kBefore:
            PrintAsBefore(mainWindow, pdf);
            break;
        case Way::kText:
            PrintEveryLineShaped(mainWindow, pdf);
            break;
        case Way::kNow:
            PrintAsNow(mainWindow, pdf);
            break;
    }
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    const double cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    std::printf("%.2f %.2f %ld %ld %lld\n", seconds, cpuSeconds, searchPeak, PeakKilobytes() / 1024,
                QFileInfo(pdf).size());
    return 0;
}

struct Figures {
    double seconds = 0;
    double cpuSeconds = 0;
    long searchPeak = 0;
    long printPeak = 0;
    long long bytes = 0;
};

Figures RunChild(Way way) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--") + Name(way)});
    child.waitForFinished(-1);
    Figures figures;
    std::sscanf(child.readAllStandardOutput().constData(), "%lf %lf %ld %ld %lld", &figures.seconds,
                &figures.cpuSeconds, &figures.searchPeak, &figures.printPeak, &figures.bytes);
    return figures;
}

void Report(Way way, const Figures& f) {
    std::printf(
        "  %-7s %6.2f s (processor %6.2f s)   peak %4ld MB after the search, %4ld MB after "
        "printing (+%ld), %lld bytes\n",
        Name(way), f.seconds, f.cpuSeconds, f.searchPeak, f.printPeak, f.printPeak - f.searchPeak,
        f.bytes);
}

}  // namespace

int main(int argc, char** argv) {
    for (const Way way : kWays) {
        if (argc == 2 && argv[1] == std::string("--") + Name(way))
            return PrintOnce(argc, argv, way);
    }

    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
    std::printf("printing the worst-case report (990,011 lines) to PDF, %d rounds\n", rounds);
    std::vector<double> toText;
    std::vector<double> toTextProcessor;
    std::vector<double> toBefore;
    for (int round = 1; round <= rounds; ++round) {
        // Rotate which goes first, so that none always meets a cold or a
        // warm machine.
        Figures figures[3];
        for (int i = 0; i < 3; ++i) {
            const auto way = static_cast<Way>((round - 1 + i) % 3);
            figures[static_cast<int>(way)] = RunChild(way);
        }
        const Figures& now = figures[static_cast<int>(Way::kNow)];
        const Figures& text = figures[static_cast<int>(Way::kText)];
        toText.push_back(now.seconds / text.seconds);
        toTextProcessor.push_back(now.cpuSeconds / text.cpuSeconds);
        toBefore.push_back(now.seconds / figures[static_cast<int>(Way::kBefore)].seconds);
        std::printf("round %d: now / text = %.2f (processor %.2f), now / before = %.2f\n", round,
                    toText.back(), toTextProcessor.back(), toBefore.back());
        for (const Way way : kWays)
            Report(way, figures[static_cast<int>(way)]);
    }
    std::printf("median: now / text = %.2f (processor %.2f), now / before = %.2f\n", Median(toText),
                Median(toTextProcessor), Median(toBefore));
    return 0;
}
