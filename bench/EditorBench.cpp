// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// The crystal list at its bound in the windows: the start-up load in the main
// window, and opening, pasting and saving in the editor, for a list of numbers
// and for the worst shapes, with memory above start-up. Run with
// QT_QPA_PLATFORM=offscreen, or under a display.
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "CappedTextEdit.h"
#include "CrystalList.h"
#include "ErrorDisplay.h"
#include "LineListModel.h"
#include "Startup.h"
#include "Unit1.h"
#include "Unit2.h"
#include "WindowFigures.h"

namespace {

constexpr int kRuns = 5;
constexpr int kBound = static_cast<int>(tampel::CrystalListByteLimit);

struct Shape {
    const char* name;
    QByteArray bytes;  // the file; its text is what the editor saves back
};

// Numbers of seven digits, CR LF after each line but the last: 65,536 bytes.
QByteArray Numbers() {
    // At nine bytes a line, 7,281 lines take 65,529 bytes; one more would make 65,538. The seven
    // bytes left become sevens, a last seven-digit number without a line end.
    QByteArray bytes;
    while (bytes.size() + 9 <= kBound)
        bytes += "1000000\r\n";
    return bytes + QByteArray(kBound - bytes.size(), '7');
}

// The relative name falls in the folder main made current. The file is flushed and closed when it
// goes out of scope, so whatever reads it next finds the bytes there.
void WriteList(const QByteArray& bytes) {
    QFile file(QStringLiteral("Tampel.dat"));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
}

// Fastest and slowest of a few runs, in milliseconds.
struct Range {
    double fastest;
    double slowest;
};

// Only action is timed. Whatever prepare does, such as destroying windows or rewriting the list,
// stays out of the figures, and it runs again before each action.
Range Measure(const std::function<void()>& prepare, const std::function<void()>& action) {
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        action();
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    const auto [low, high] = std::minmax_element(times.begin(), times.end());
    return {*low, *high};
}

void Print(const char* what, const char* shape, Range range) {
    std::printf("%-24s %-22s %8.1f - %8.1f ms\n", what, shape, range.fastest, range.slowest);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QTemporaryDir folder;
    // Tampel.dat is named without a path, so from here on it means the one in the temporary
    // folder, and a list where the bench was started stays untouched.
    QDir::setCurrent(folder.path());
    QString lastMessage;
    ErrorDisplay::SetBox([&](const QString&, const QString& text) { lastMessage = text; });

    // The last shape has 32,768 line feeds, half the bound, so with two-byte line ends the same
    // lines would fill it exactly.
    const std::vector<Shape> shapes = {
        {"numbers", Numbers()},
        {"one unbroken line", QByteArray(kBound, '7')},
        {"all LF", QByteArray(kBound / 2, '\n')},
    };
    const std::vector<Shape> startUpShapes = {
        {"empty", QByteArray()},
        {"one line", QByteArray(kBound - 1, ' ') + "7"},
        {"all LF", QByteArray(kBound, '\n')},
        {"all CR", QByteArray(kBound, '\r')},
    };

    std::printf("%d runs each: fastest - slowest\n", kRuns);
    std::unique_ptr<TampelWindows> windows;
    for (const Shape& shape : startUpShapes) {
        Print("start-up", shape.name,
              Measure(
                  [&] {
                      // The old windows go first, untimed. Assigning over them would build the new
                      // ones while the old still existed and count their destruction as start-up.
                      windows.reset();
                      WriteList(shape.bytes);
                  },
                  [&] { windows = StartTampel(QApplication::applicationFilePath()); }));
    }
    // The load alone, as the main window's creation runs it: the file read
    // into the crystal table and ListBox1, and the window repainted.
    for (const Shape& shape : startUpShapes) {
        WriteList(shape.bytes);
        Print("start-up load", shape.name,
              Measure(
                  [&] {
                      // Emptying the rows keeps a load from adding to those of the run before.
                      // Form1 is the window left by the last start-up run.
                      LineListModel::Edit rows(*Form1->ListBox1Lines);
                      rows.Lines().Clear();
                  },
                  [&] {
                      ErrorDisplay::Guarded([] { Form1->FormCreate(); })();
                      Form1->repaint();
                  }));
    }
    windows.reset();
    QFile::remove(QStringLiteral("Tampel.dat"));
    // A plain open of a FIFO for reading waits until a writer comes, and none does here, so this
    // case ends only if start-up does not wait for one.
    mkfifo("Tampel.dat", 0600);
    Print("start-up", "FIFO without writer",
          Measure([&] { windows.reset(); },
                  [&] { windows = StartTampel(QApplication::applicationFilePath()); }));
    windows.reset();
    // The FIFO has to go before the next write, since opening it for writing would block with no
    // reader.
    QFile::remove(QStringLiteral("Tampel.dat"));
    // Text past the bound, then NULs up to 1 GiB (a sparse file).
    WriteList(QByteArray(kBound + 1, '7'));
    QFile::resize(QStringLiteral("Tampel.dat"), 1ll << 30);
    Print("start-up", "1 GiB file",
          Measure([&] { windows.reset(); },
                  [&] { windows = StartTampel(QApplication::applicationFilePath()); }));
    std::printf("  (message: %s)\n", qPrintable(lastMessage));
    Print("editor open", "1 GiB file",
          Measure([&] { Form2->hide(); },
                  [&] {
                      Form1->N7->trigger();
                      Form2->repaint();
                  }));
    std::printf("  (message: %s)\n", qPrintable(lastMessage));

    // A fresh start with a one-line list gives the memory baseline; pending events are handled
    // first so that their work is part of it.
    windows.reset();
    WriteList("1000\r\n");
    windows = StartTampel(QApplication::applicationFilePath());
    QApplication::processEvents();
    const long startUpKilobytes = ResidentKilobytes();
    for (const Shape& shape : shapes) {
        Print("editor open", shape.name,
              Measure(
                  [&] {
                      Form2->hide();
                      Form2->Memo1->clear();
                      WriteList(shape.bytes);
                  },
                  [&] {
                      // repaint draws at once instead of queueing a paint event, so the time
                      // includes showing the text.
                      Form1->N7->trigger();
                      Form2->repaint();
                  }));
        Print("editor save", shape.name,
              Measure(
                  [&] {
                      // The file is not rewritten between these runs: the first opens the list
                      // left by the opening runs, later ones what the previous run left.
                      Form1->N7->trigger();
                      Form2->repaint();
                  },
                  [&] {
                      Form2->Button1->click();
                      QApplication::processEvents();
                  }));
        // Each byte becomes one character, and CR LF becomes LF because toPlainText separates
        // lines with LF alone; otherwise the comparison below would fail for the numbers.
        const QString text =
            QString::fromLatin1(shape.bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        Print("editor paste", shape.name,
              Measure(
                  [&] {
                      Form2->hide();
                      WriteList(QByteArray());
                      Form1->N7->trigger();
                      QApplication::clipboard()->setText(text);
                  },
                  [&] {
                      Form2->Memo1->paste();
                      Form2->repaint();
                  }));
        // Checks the last run's paste, since a paste cut short would make its time meaningless.
        if (Form2->Memo1->toPlainText() != text)
            std::printf("  the paste did not arrive whole: %s\n", qPrintable(lastMessage));
    }
    std::printf("editor memory above start-up: %.1f MB now, peak %.1f MB above start-up\n",
                static_cast<double>(ResidentKilobytes() - startUpKilobytes) / 1024.0,
                static_cast<double>(PeakKilobytes() - startUpKilobytes) / 1024.0);
    return 0;
}
