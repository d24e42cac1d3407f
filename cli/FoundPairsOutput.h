// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include "ByteOutput.h"
#include "CrystalList.h"
#include "FindOptions.h"
#include "PairMatch.h"

namespace tampel {

// tampel-find's output of a search: every match of FindPairs on the table,
// the numbers and options.side, in options.format (the report in
// Windows-1251 with CR LF, or in UTF-8 with LF under options.utf8; CSV with
// CR LF; JSON with LF) and options.order, written to out, which is then
// finished. Throws what out throws (FileStreamError, KeptSaveError); out is
// then left unfinished, so that a file it was to replace stays as it was.
void WriteFoundPairs(const FindOptions& options, const CrystalTable& table, Frequency intermediate,
                     Frequency deviation, ByteOutput& out);

}  // namespace tampel
