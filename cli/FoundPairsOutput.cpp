// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "FoundPairsOutput.h"

#include <memory>
#include <optional>

#include "CsvMatches.h"
#include "DeviationOrder.h"
#include "JsonMatches.h"
#include "LineSink.h"
#include "PairLines.h"
#include "PairSearch.h"
#include "ReportWriter.h"

namespace tampel {
namespace {

// CSV and JSON are ASCII, so their bytes need no conversion; JSON lines end
// with LF, CSV records with CR LF.
LineForm FormOf(const FindOptions& options) {
    switch (options.format) {
        case OutputFormat::Json:
            return LineForm::Lf;
        case OutputFormat::Csv:
            return LineForm::CrLf;
        case OutputFormat::Report:
            break;
    }
    return options.utf8 ? LineForm::Utf8Lf : LineForm::CrLf;
}

// The matches written in the chosen format to out; report lines also go to
// results, which the command discards. The writers know the sinks' classes,
// so that no line costs a call, and lines for results are not even made.
std::unique_ptr<MatchSink> Formatted(const FindOptions& options, const CrystalTable& table,
                                     Frequency intermediate, Frequency deviation, ReportWriter& out,
                                     DiscardingSink& results) {
    switch (options.format) {
        case OutputFormat::Csv:
            return std::make_unique<CsvMatches<ReportWriter>>(out);
        case OutputFormat::Json:
            return std::make_unique<JsonMatches<ReportWriter>>(out, intermediate, deviation,
                                                               options.side);
        case OutputFormat::Report:
            break;
    }
    return std::make_unique<PairLines<DiscardingSink, ReportWriter>>(table, results, out);
}

}  // namespace

void WriteFoundPairs(const FindOptions& options, const CrystalTable& table, Frequency intermediate,
                     Frequency deviation, ByteOutput& out) {
    ReportWriter writer(out, FormOf(options));
    DiscardingSink results;
    const auto format = Formatted(options, table, intermediate, deviation, writer, results);
    std::optional<DeviationOrder> sorted;
    if (options.order == PairOrder::Deviation)
        sorted.emplace(*format);
    FindPairs(table, intermediate, deviation, options.side,
              sorted ? static_cast<MatchSink&>(*sorted) : *format);
    writer.Finish();
}

}  // namespace tampel
