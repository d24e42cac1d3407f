// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

class QPrinter;
class QString;

// Hands a finished PDF document to the system's print queue that `settings`
// names (its printer, copies, collation, sides, paper, orientation and the
// print dialog's further job options). Throws tampel::Failure with the
// print service's message when the queue does not take the job, or "The print
// service is not available" when the CUPS library cannot be loaded.
void SubmitToPrintQueue(const QPrinter& settings, const QString& pdfPath);
