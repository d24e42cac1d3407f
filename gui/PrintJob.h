// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryFile>
#include <optional>

#include "FileSave.h"
#include "SinkDevice.h"

class QPrinter;

// One print of a document with the settings the print dialog left in a
// printer, laid out at 300 dots per inch, and delivered only when it is
// complete. A document for a file is drawn as PDF and saved as every file is
// (FileSave): it takes the file's place only when the last page is done. One
// for a printer is, under POSIX, drawn as PDF into a private temporary file
// and handed to the CUPS print queue then; under Windows it is painted on the
// printer itself, whose spooler holds the job until Finish() ends it.
// A job that is destroyed before Finish() prints nothing: the file stays as
// it was and no job reaches the queue.
class PrintJob {
public:
    // Opens the document and its first page. Throws FileStreamError
    // "Cannot create file <name>" when the file cannot be made, Failure
    // "Invalid canvas state request" when the document cannot begin.
    explicit PrintJob(QPrinter& settings);
    ~PrintJob();

    QPainter& Painter() { return painter_; }
    // A PDF document's newPage() throws the output's failure, so that a
    // print that can no longer be written stops at the next page.
    QPagedPaintDevice& Pages();

    // Ends the document and delivers it. Throws FileStreamError "Stream
    // write error" when it could not be written in full, Failure with the
    // print service's message when the queue refuses it.
    void Finish();

private:
    class Writer final : public QPdfWriter {
    public:
        explicit Writer(SinkDevice& output) : QPdfWriter(&output), output_(output) {}
        bool newPage() override;

    private:
        SinkDevice& output_;
    };

    void Write(std::string_view bytes);

    QPrinter& settings_;
    // Windows: the job is painted on the printer itself.
    bool onPrinter_ = false;
    std::optional<tampel::FileSave> file_;
    std::optional<QTemporaryFile> spool_;
    SinkDevice output_;
    Writer writer_;
    QPainter painter_;
};
