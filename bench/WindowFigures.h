// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>

class QWidget;

// Counts the paint events that reach one widget (for a list, its viewport),
// or any widget when it watches the application.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(QObject* watched);

    int Paints() const { return paints_; }
    // Runs the event loop until a watched widget has been painted at least once
    // since the watch began and nothing more is left to do now: no posted
    // event, no due timer, no window-system event. False when no paint
    // arrives within ten seconds.
    bool RunUntilPaintedAndIdle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int paints_ = 0;
};

// The processor time the process has used so far, in milliseconds: on a
// busy machine a steadier figure than the time on the clock.
double ProcessorMilliseconds();
// Shows a reference window and, once it is painted and the event loop is
// idle, prints the process's resident memory as "startup_kb=<KiB>". Returns
// the process's exit code: 1 when the window was not painted.
int ShowAndPrintStartUpMemory(QWidget& window);

// The process's resident memory now, in KiB (VmRSS; on Windows the working
// set).
long ResidentKilobytes();
// The process's largest resident memory so far, in KiB.
long PeakKilobytes();
