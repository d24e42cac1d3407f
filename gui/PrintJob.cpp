// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "PrintJob.h"

#include <QDir>
#include <QFontDatabase>
#include <QPrinter>

#include "Failure.h"
#include "PrintQueue.h"

namespace {

// The layout's fixed device units give the same page at 300 dots per inch on
// every printer and in every PDF file.
constexpr int kDotsPerInch = 300;

}  // namespace

PrintJob::PrintJob(const QPrinter& settings)
    : settings_(settings),
      output_([this](std::string_view bytes) { Write(bytes); }),
      writer_(output_) {
    if (settings.outputFormat() == QPrinter::PdfFormat) {
        const std::string path = settings.outputFileName().toStdString();
        file_.emplace(path, path);
    } else {
        spool_.emplace(QDir::temp().filePath(QStringLiteral("tampel-print-XXXXXX.pdf")));
        if (!spool_->open())
            throw tampel::Failure("Invalid canvas state request");
    }
    writer_.setPageLayout(settings.pageLayout());
    writer_.setResolution(kDotsPerInch);
    writer_.setTitle(settings.docName());
    if (!painter_.begin(&writer_))
        throw tampel::Failure("Invalid canvas state request");
    // The report keeps the platform's own face, not the one the windows use.
    painter_.setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

PrintJob::~PrintJob() {
    if (painter_.isActive())
        painter_.end();
}

void PrintJob::Finish() {
    painter_.end();
    output_.Finish();
    if (file_) {
        file_->Commit();
        return;
    }
    if (!spool_->flush())
        throw tampel::StreamWriteError();
    SubmitToPrintQueue(settings_, spool_->fileName());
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
