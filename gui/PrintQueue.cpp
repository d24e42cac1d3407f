// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "PrintQueue.h"

#include <cups/cups.h>

#include <QLibrary>
#include <QPrintEngine>
#include <QPrinter>
#include <QStringList>
#include <string>
#include <utility>
#include <vector>

#include "Failure.h"

namespace {

// Where Qt's print dialog keeps the job options of its Options and
// Properties pages (pages per sheet, banners, scheduling...) for CUPS.
constexpr auto kCupsOptionsProperty = QPrintEngine::PrintEnginePropertyKey(0xfe00);

using Option = std::pair<std::string, std::string>;

// The CUPS functions a submission needs, from the library loaded on the first
// submission. Linked at start-up, it and the libraries it pulls in would take
// about 3 MiB of resident memory in every run, printing or not; Qt's print
// support loads it anyway once a printer is chosen.
struct CupsFunctions {
    decltype(&cupsPrintFile) printFile = nullptr;
    decltype(&cupsLastErrorString) lastErrorString = nullptr;
};

const CupsFunctions& Cups() {
    static const CupsFunctions cups = [] {
        QLibrary library(QStringLiteral("cups"), 2);
        CupsFunctions found;
        if (library.load()) {
            found.printFile =
                reinterpret_cast<decltype(&cupsPrintFile)>(library.resolve("cupsPrintFile"));
            found.lastErrorString = reinterpret_cast<decltype(&cupsLastErrorString)>(
                library.resolve("cupsLastErrorString"));
        }
        return found;
    }();
    if (cups.printFile == nullptr || cups.lastErrorString == nullptr)
        throw tampel::Failure("The print service is not available");
    return cups;
}

std::string Sides(const QPrinter& settings) {
    switch (settings.duplex()) {
        case QPrinter::DuplexNone:
            return "one-sided";
        case QPrinter::DuplexLongSide:
            return "two-sided-long-edge";
        case QPrinter::DuplexShortSide:
            return "two-sided-short-edge";
        case QPrinter::DuplexAuto:
            break;
    }
    return settings.pageLayout().orientation() == QPageLayout::Portrait ? "two-sided-long-edge"
                                                                        : "two-sided-short-edge";
}

std::vector<Option> JobOptions(const QPrinter& settings) {
    std::vector<Option> options{{"media", settings.pageLayout().pageSize().key().toStdString()},
                                {"sides", Sides(settings)}};
    if (settings.copyCount() > 1) {
        options.emplace_back("copies", std::to_string(settings.copyCount()));
        if (settings.collateCopies())
            options.emplace_back("Collate", "True");
    }
    if (settings.pageLayout().orientation() == QPageLayout::Landscape)
        options.emplace_back("landscape", "");
    const QStringList dialogOptions =
        settings.printEngine()->property(kCupsOptionsProperty).toStringList();
    for (qsizetype i = 0; i + 1 < dialogOptions.size(); i += 2)
        options.emplace_back(dialogOptions[i].toStdString(), dialogOptions[i + 1].toStdString());
    return options;
}

}  // namespace

void SubmitToPrintQueue(const QPrinter& settings, const QString& pdfPath) {
    const CupsFunctions& cups = Cups();
    std::vector<Option> options = JobOptions(settings);
    std::vector<cups_option_t> cupsOptions;
    for (Option& option : options)
        cupsOptions.push_back({option.first.data(), option.second.data()});
    // A printer instance ("queue/instance") prints on its queue.
    const std::string queue = settings.printerName().section('/', 0, 0).toStdString();
    // The job is named after the document.
    const int job = cups.printFile(queue.c_str(), pdfPath.toLocal8Bit().constData(),
                                   settings.docName().toStdString().c_str(),
                                   static_cast<int>(cupsOptions.size()), cupsOptions.data());
    if (job == 0)
        throw tampel::Failure(cups.lastErrorString());
}
