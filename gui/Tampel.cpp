// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// Tampel: picks quartz crystal pairs for AM/FM radio stations.
#include <QApplication>

#include "AllocatorTuning.h"
#include "CommandLine.h"
#include "StandardDescriptors.h"
#include "Startup.h"
#include "TextRendering.h"

int main(int argc, char** argv) {
    tampel::OpenClosedStandardDescriptors();
    if (const auto answered = AnswerCommandLineRequest(argc, argv))
        return *answered;
    TuneAllocator();
    ChooseTextRendering();
    QApplication application(argc, argv);
    ChooseDefaultFace();
    const auto windows = StartTampel(QApplication::applicationFilePath());
    return QApplication::exec();
}
