// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// The main window, each figure taken in a fresh process:
//   - start-up with the sample crystal list: resident memory once the window
//     is painted and the event loop idle, against the hello-world window
//     (tampel_hello_window) built by the same CMake, and beside a window
//     with the same kinds of controls and nothing else
//     (tampel_controls_window);
//   - the largest search (worst-case.dat, IF 465000, D 500000: 990,011 rows
//     in each list): from the click on Find to an idle event loop with the
//     result rows painted, first and later searches, and the peak memory;
//   - saving the largest report.
// Run with QT_QPA_PLATFORM=offscreen, or under a display:
//   tampel_window_bench [runs]   (5 runs unless told)
//   tampel_window_bench --glibc-avx512 [runs]   the largest search, started
//     by click(), a mouse press and Space (Enter does not press a button
//     outside a dialog), with the C library's own
//     choice of copy routines and with its AVX-512 ones turned off
//     (GLIBC_TUNABLES), fresh processes taking turns, medians and ratios:
//     the search's speed must not rest on which routines the library picks
//     or on what left the vector registers dirty before it started.
// On Windows, which has no popen() for the runs, one process measures one
// figure: tampel_window_bench --start-up | --largest-search [click|mouse|
// space] (click unless told).
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ErrorDisplay.h"
#include "LineListModel.h"
#include "LineListView.h"
#include "Median.h"
#include "Startup.h"
#include "Unit1.h"
#include "WindowFigures.h"

namespace {

constexpr int kLaterSearches = 4;

double MillisecondsSince(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The program started in a fresh folder that holds the given crystal list,
// its main window painted and the event loop idle.
class ProgramInFolder {
public:
    explicit ProgramInFolder(const char* list) {
        PaintWatch painted(qApp);
        QFile::copy(QStringLiteral(TAMPEL_BENCH_DATA "/") + QString::fromUtf8(list),
                    folder_.filePath(QStringLiteral("Tampel.dat")));
        QDir::setCurrent(folder_.path());
        ErrorDisplay::SetBox([](const QString&, const QString& text) {
            std::fprintf(stderr, "error: %s\n", qPrintable(text));
            std::exit(1);
        });
        windows_ = StartTampel(QApplication::applicationFilePath());
        Expect(painted.RunUntilPaintedAndIdle(), "the main window was not painted");
    }
    QString Path(const char* name) const { return folder_.filePath(QString::fromUtf8(name)); }

    static void Expect(bool holds, const char* what) {
        if (!holds) {
            std::fprintf(stderr, "%s\n", what);
            std::exit(1);
        }
    }

private:
    QTemporaryDir folder_;
    std::unique_ptr<TampelWindows> windows_;
};

int StartUp() {
    ProgramInFolder program("../examples/Tampel.dat");
    std::printf("startup_kb=%ld\n", ResidentKilobytes());
    return 0;
}

struct Search {
    double handler;    // the Find handler: the search and the model reset
    double total;      // on to the idle event loop with the result rows painted
    double processor;  // the processor time of the whole
};

// Ways a user or a program starts a search; they differ in what runs just
// before it (a press repaints the button first, click() does not).
enum class Start { Click, Mouse, Space };

const std::map<std::string, Start> kStarts = {
    {"click", Start::Click}, {"mouse", Start::Mouse}, {"space", Start::Space}};

// Presses and releases, letting the event loop paint in between, as a person
// does.
void PressAndRelease(QEvent&& press, QEvent&& release) {
    QApplication::sendEvent(Form1->Button1, &press);
    QCoreApplication::processEvents();
    QApplication::sendEvent(Form1->Button1, &release);
}

Search StartFind(Start start) {
    PaintWatch rows(Form1->ListBox2->viewport());
    const double processorBefore = ProcessorMilliseconds();
    const QPointF centre = QRectF(Form1->Button1->rect()).center();
    QElapsedTimer timer;
    timer.start();
    switch (start) {
        case Start::Click:
            Form1->Button1->click();
            break;
        case Start::Mouse:
            PressAndRelease(QMouseEvent(QEvent::MouseButtonPress, centre, centre, Qt::LeftButton,
                                        Qt::LeftButton, Qt::NoModifier),
                            QMouseEvent(QEvent::MouseButtonRelease, centre, centre, Qt::LeftButton,
                                        Qt::NoButton, Qt::NoModifier));
            break;
        case Start::Space:
            PressAndRelease(QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " "),
                            QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " "));
            break;
    }
    const double handler = MillisecondsSince(timer);
    ProgramInFolder::Expect(rows.RunUntilPaintedAndIdle(), "the result rows were not painted");
    return {handler, MillisecondsSince(timer), ProcessorMilliseconds() - processorBefore};
}

int LargestSearch(Start start) {
    ProgramInFolder program("worst-case.dat");
    Form1->Edit2->setText(QStringLiteral("500000"));
    Form1->Button1->setFocus();
    const Search first = StartFind(start);
    std::printf("first_ms=%.1f first_handler_ms=%.1f first_cpu_ms=%.1f rows=%d peak_kb=%ld",
                first.total, first.handler, first.processor, Form1->ListBox2Lines->rowCount(),
                PeakKilobytes());
    Form1->ListBox2->scrollToBottom();
    PaintWatch bottom(Form1->ListBox2->viewport());
    ProgramInFolder::Expect(bottom.RunUntilPaintedAndIdle(), "the last rows were not painted");
    for (int round = 1; round <= kLaterSearches; ++round) {
        const Search later = StartFind(start);
        std::printf(" later%d_ms=%.1f later%d_cpu_ms=%.1f", round, later.total, round,
                    later.processor);
    }

    const QString report = program.Path("report.tmv");
    Form1->SaveDialog1.ask = [&](QWidget*, const QString&) { return report; };
    QElapsedTimer timer;
    timer.start();
    Form1->N2->trigger();
    std::printf(" save_ms=%.1f report_bytes=%lld final_peak_kb=%ld\n", MillisecondsSince(timer),
                QFileInfo(report).size(), PeakKilobytes());
    return 0;
}

#if !defined(Q_OS_WIN)
using Figures = std::map<std::string, double>;

// Runs one measuring process and reads its "name=value" figures.
Figures RunProcess(const std::string& command) {
    FILE* output = popen(command.c_str(), "r");
    std::string text;
    char buffer[4096];
    for (std::size_t got; output != nullptr && (got = fread(buffer, 1, sizeof buffer, output)) > 0;)
        text.append(buffer, got);
    if (output == nullptr || pclose(output) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::exit(1);
    }
    Figures figures;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        const auto equals = word.find('=');
        if (equals != std::string::npos)
            figures[word.substr(0, equals)] = std::stod(word.substr(equals + 1));
    }
    return figures;
}

class Range {
public:
    void Add(double value) {
        low_ = std::min(low_, value);
        high_ = std::max(high_, value);
    }
    void Print(const char* what, const char* unit, const char* format = "%.1f") const {
        std::printf("  %-58s ", what);
        std::printf(format, low_);
        std::printf("–");
        std::printf(format, high_);
        std::printf(" %s\n", unit);
    }

private:
    double low_ = 1e300;
    double high_ = -1e300;
};

// The processor's name, as the system reports it.
std::string ProcessorName() {
    FILE* info = std::fopen("/proc/cpuinfo", "r");
    char line[512];
    std::string name = "unknown processor";
    while (info != nullptr && std::fgets(line, sizeof line, info) != nullptr) {
        const std::string text = line;
        if (text.rfind("model name", 0) == 0) {
            name = text.substr(text.find(':') + 2);
            name.pop_back();
            break;
        }
    }
    if (info != nullptr)
        std::fclose(info);
    return name;
}

int CompareGlibcRoutines(const std::string& self, int runs) {
    const char* environments[] = {"env -u GLIBC_TUNABLES ",
                                  "env GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX512F,-AVX512VL "};
    std::printf(
        "largest search, %s, medians over %d fresh processes each "
        "(glibc's own copy routines | AVX-512 off):\n",
        ProcessorName().c_str(), runs);
    for (const auto& [startName, start] : kStarts) {
        std::vector<double> first[2], later[2];
        for (int run = 1; run <= runs; ++run) {
            for (int turn = 0; turn < 2; ++turn) {
                // The sides take turns, each going first in alternate runs.
                const int side = run % 2 == 0 ? turn : 1 - turn;
                const Figures figures = RunProcess(std::string(environments[side]) + "'" + self +
                                                   "' --largest-search " + startName);
                first[side].push_back(figures.at("first_ms"));
                for (int round = 1; round <= kLaterSearches; ++round)
                    later[side].push_back(figures.at("later" + std::to_string(round) + "_ms"));
            }
        }
        std::printf("  by %-6s first %6.1f | %6.1f ms, later %6.1f | %6.1f ms, later ratio %.2fx\n",
                    startName.c_str(), Median(first[0]), Median(first[1]), Median(later[0]),
                    Median(later[1]), Median(later[0]) / Median(later[1]));
        std::fflush(stdout);
    }
    return 0;
}

int MeasureRuns(const std::string& self, int runs) {
    const std::string quoted = "'" + self + "'";
    Range hello, controls, startUp, ratio, first, firstHandler, firstProcessor, peak, later,
        laterProcessor, save;
    for (int run = 1; run <= runs; ++run) {
        const Figures reference = RunProcess("'" TAMPEL_HELLO_WINDOW "'");
        const Figures controlsOnly = RunProcess("'" TAMPEL_CONTROLS_WINDOW "'");
        const Figures started = RunProcess(quoted + " --start-up");
        Figures search = RunProcess(quoted + " --largest-search");
        const double startRatio = started.at("startup_kb") / reference.at("startup_kb");
        std::printf(
            "run %d: start-up %.1f MiB (hello-world window %.1f MiB, %.2fx); first search %.1f ms "
            "(handler %.1f, processor %.1f), %.0f rows, peak %.1f MiB; later (processor)",
            run, started.at("startup_kb") / 1024, reference.at("startup_kb") / 1024, startRatio,
            search.at("first_ms"), search.at("first_handler_ms"), search.at("first_cpu_ms"),
            search.at("rows"), search.at("peak_kb") / 1024);
        hello.Add(reference.at("startup_kb") / 1024);
        controls.Add(controlsOnly.at("startup_kb") / reference.at("startup_kb"));
        startUp.Add(started.at("startup_kb") / 1024);
        ratio.Add(startRatio);
        first.Add(search.at("first_ms"));
        firstHandler.Add(search.at("first_handler_ms"));
        firstProcessor.Add(search.at("first_cpu_ms"));
        peak.Add(search.at("peak_kb") / 1024);
        for (int round = 1; round <= kLaterSearches; ++round) {
            const std::string name = "later" + std::to_string(round);
            const double ms = search.at(name + "_ms");
            const double processor = search.at(name + "_cpu_ms");
            std::printf(" %.1f (%.1f)", ms, processor);
            later.Add(ms);
            laterProcessor.Add(processor);
        }
        save.Add(search.at("save_ms"));
        std::printf(" ms; save %.1f ms\n", search.at("save_ms"));
        std::fflush(stdout);
    }
    std::printf("over %d fresh processes:\n", runs);
    startUp.Print("start-up resident memory, sample list", "MiB");
    hello.Print("hello-world window resident memory", "MiB");
    ratio.Print("start-up / hello-world", "x", "%.2f");
    controls.Print("window with the same kinds of controls / hello-world", "x", "%.2f");
    first.Print("first largest search, click to idle with rows painted", "ms");
    firstHandler.Print("  of which the Find handler", "ms");
    firstProcessor.Print("  processor time", "ms");
    peak.Print("peak memory after the first largest search", "MiB");
    later.Print("later largest searches, click to idle with rows painted", "ms");
    laterProcessor.Print("  processor time", "ms");
    save.Print("saving the largest report", "ms");
    return 0;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--start-up" || mode == "--largest-search") {
        const auto start = kStarts.find(argc > 2 ? argv[2] : "click");
        if (start == kStarts.end()) {
            std::fprintf(stderr, "start a search by click, mouse or space\n");
            return 2;
        }
        QApplication application(argc, argv);
        return mode == "--start-up" ? StartUp() : LargestSearch(start->second);
    }
#if defined(Q_OS_WIN)
    std::fprintf(stderr, "usage: tampel_window_bench --start-up | --largest-search\n");
    return 2;
#else
    const std::string self =
        QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteFilePath().toStdString();
    if (mode == "--glibc-avx512")
        return CompareGlibcRoutines(self, argc > 2 ? std::atoi(argv[2]) : 7);
    return MeasureRuns(self, argc > 1 ? std::atoi(argv[1]) : 5);
#endif
}
