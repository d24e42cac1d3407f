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
// printer: drawn as PDF at 300 dots per inch, and delivered only when it is
// complete. A document for a file is saved as every file is (FileSave): it
// takes the file's place only when the last page is done; one for a printer is
// spooled to a private temporary file and handed to the print queue then.
// A job that is destroyed before Finish() prints nothing: the file stays as
// it was and no job reaches the queue.
class PrintJob {
public:
    // Opens the document and its first page. Throws FileStreamError
    // "Cannot create file <name>" when the file cannot be made, Failure
    // "Invalid canvas state request" when the document cannot begin.
    explicit PrintJob(const QPrinter& settings);
    ~PrintJob();

    QPainter& Painter() { return painter_; }
    // Its newPage() throws the output's failure, so that a print that can no
    // longer be written stops at the next page.
    QPagedPaintDevice& Pages() { return writer_; }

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

    const QPrinter& settings_;
    std::optional<tampel::FileSave> file_;
    std::optional<QTemporaryFile> spool_;
    SinkDevice output_;
    Writer writer_;
    QPainter painter_;
};
