// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "WindowFigures.h"

#include <QtGlobal>
#if defined(Q_OS_WIN)
#include <windows.h>

#include <psapi.h>  // after windows.h, which it needs
#else
#include <sys/resource.h>
#include <time.h>
#endif

#include <QAbstractEventDispatcher>
#include <QDeadlineTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <fstream>
#include <string>

// Registers this object as an event filter on the watched object, so counting starts here. Create
// the watch before the action whose paint is to be counted.
PaintWatch::PaintWatch(QObject* watched) {
    watched->installEventFilter(this);
}

// Returning false lets the event go on to its receiver. Returning true would swallow the paint and
// leave the widget blank.
bool PaintWatch::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Paint)
        ++paints_;
    return false;
}

// Drains the event queue, then looks at the paint count, then sleeps until something arrives. The
// count is read only after a drain, so true means both painted and idle. Paints from before the
// call count too.
bool PaintWatch::RunUntilPaintedAndIdle() {
    QAbstractEventDispatcher* const dispatcher = QAbstractEventDispatcher::instance();
    const QDeadlineTimer deadline(10000);
    // Wakes a waiting dispatcher so that the deadline is looked at.
    QTimer wake;
    wake.start(100);
    for (;;) {
        // One pass may post further events, so passes repeat until one handles nothing.
        while (dispatcher->processEvents(QEventLoop::AllEvents)) {
        }
        if (paints_ > 0 || deadline.hasExpired())
            return paints_ > 0;
        dispatcher->processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// The watch is set up before show() so that the first paint cannot be missed.
int ShowAndPrintStartUpMemory(QWidget& window) {
    PaintWatch painted(&window);
    window.show();
    if (!painted.RunUntilPaintedAndIdle()) {
        std::fprintf(stderr, "the window was not painted\n");
        return 1;
    }
    std::printf("startup_kb=%ld\n", ResidentKilobytes());
    return 0;
}

#if defined(Q_OS_WIN)

namespace {

PROCESS_MEMORY_COUNTERS MemoryCounters() {
    PROCESS_MEMORY_COUNTERS counters{};
    // The structure's size must be filled in before the call.
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters;
}

}  // namespace

double ProcessorMilliseconds() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    // Both in units of 100 ns.
    const auto ticks = [](const FILETIME& time) {
        // The two 32-bit halves are joined into one count; 156,250 ticks / 1e4 is 15.625 ms.
        return static_cast<double>((static_cast<unsigned long long>(time.dwHighDateTime) << 32) |
                                   time.dwLowDateTime);
    };
    return (ticks(kernel) + ticks(user)) / 1e4;
}

long ResidentKilobytes() {
    return static_cast<long>(MemoryCounters().WorkingSetSize / 1024);
}

long PeakKilobytes() {
    return static_cast<long>(MemoryCounters().PeakWorkingSetSize / 1024);
}

#else

double ProcessorMilliseconds() {
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) * 1e3 + static_cast<double>(used.tv_nsec) / 1e6;
}

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // The label is six characters long; stol skips the blanks after it and stops at the unit.
        // Without such a line the result is -1.
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

#endif
