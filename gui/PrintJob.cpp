// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "PrintJob.h"

#include <QDir>
#include <QFontDatabase>
#include <QPrinter>

#include "Failure.h"

#if defined(Q_OS_WIN)
#include <windows.h>
#include <winspool.h>

// The print engine's device context, which Qt's public API does not give.
#include <QtPrintSupport/private/qprintengine_win_p.h>
#else
#include "PrintQueue.h"
#endif

namespace {

// The layout's fixed device units give the same page at 300 dots per inch on
// every printer and in every PDF file.
constexpr int kDotsPerInch = 300;

// Windows prints through its own spooler, which takes the pages as they are
// painted on the printer; elsewhere a printer's document goes to CUPS as PDF.
#if defined(Q_OS_WIN)
constexpr bool kPaintsOnPrinter = true;
#else
constexpr bool kPaintsOnPrinter = false;
#endif

}  // namespace

PrintJob::PrintJob(QPrinter& settings)
    : settings_(settings),
      output_([this](std::string_view bytes) { Write(bytes); }),
      writer_(output_) {
    if (settings.outputFormat() == QPrinter::PdfFormat) {
        const std::string path = settings.outputFileName().toStdString();
        file_.emplace(path, path);
    } else if (kPaintsOnPrinter) {
        onPrinter_ = true;
        settings.setResolution(kDotsPerInch);
    } else {
        spool_.emplace(QDir::temp().filePath(QStringLiteral("tampel-print-XXXXXX.pdf")));
        if (!spool_->open())
            throw tampel::Failure("Invalid canvas state request");
    }
    if (!onPrinter_) {
        writer_.setPageLayout(settings.pageLayout());
        writer_.setResolution(kDotsPerInch);
        writer_.setTitle(settings.docName());
    }
    if (!painter_.begin(&Pages()))
        throw tampel::Failure("Invalid canvas state request");
    // The report keeps the platform's own face, not the one the windows use.
    painter_.setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

PrintJob::~PrintJob() {
    if (!painter_.isActive())
        return;
#if defined(Q_OS_WIN)
    if (onPrinter_) {
        // Qt's Windows print engine cannot abort (its abort() does nothing),
        // and ending the painter ends the document, which starts the job:
        // the spooler drops the document first, and the job it would have
        // become with it. Ending the painter then asks Windows to end an
        // aborted document, which it refuses, and Qt warns of that.
        if (auto* engine = dynamic_cast<QWin32PrintEngine*>(settings_.printEngine()))
            AbortDoc(engine->getDC());
    }
#endif
    painter_.end();
}

QPagedPaintDevice& PrintJob::Pages() {
    if (onPrinter_)
        return settings_;
    return writer_;
}

void PrintJob::Finish() {
    painter_.end();
    // On the printer itself, ending the painter hands the job to the spooler.
    if (onPrinter_)
        return;
    output_.Finish();
    if (file_) {
        file_->Commit();
        return;
    }
#if !defined(Q_OS_WIN)
    if (!spool_->flush())
        throw tampel::StreamWriteError();
    SubmitToPrintQueue(settings_, spool_->fileName());
#endif
}

bool PrintJob::Writer::newPage() {
    output_.ThrowIfFailed();
    return QPdfWriter::newPage();
}

void PrintJob::Write(std::string_view bytes) {
    if (file_) {
        file_->Write(bytes);
        return;
    }
    const auto size = static_cast<qint64>(bytes.size());
    if (spool_->write(bytes.data(), size) != size)
        throw tampel::StreamWriteError();
}
