/*
 * Splits one dumped envelope into the document's first and last lines, and holds each match back
 * by one call, since only the next AddMatch or EndOfMatches tells whether a comma follows it.
 */
#include "JsonMatches.h"

namespace tampel {

JsonMatches::JsonMatches(LineSink& out, Frequency intermediate, Frequency deviation, Side side)
    : out_(out), record_({{"harmonic", 0}, {"rx_hz", 0}, {"tx_hz", 0}, {"deviation_hz", 0}}) {
    const nlohmann::ordered_json envelope = {{"if_hz", intermediate},
                                             {"max_deviation_hz", deviation},
                                             {"side", side == Side::Low ? "low" : "high"},
                                             {"matches", nlohmann::ordered_json::array()}};
    std::string text = envelope.dump();  // ... "matches":[]}
    // The matches array is empty and last, so the final ']' is its own: everything through '['
    // goes out now, and "]}" stays in closing_ for EndOfMatches.
    const std::size_t matchesEnd = text.rfind(']');
    closing_ = text.substr(matchesEnd);
    text.erase(matchesEnd);
    out_.AddLine(text);
}

void JsonMatches::AddMatch(const PairMatch& match) {
    if (!waiting_.empty())
        out_.AddLine(waiting_ + ',');
    record_["harmonic"] = match.harmonic;
    record_["rx_hz"] = match.rx;
    record_["tx_hz"] = match.tx;
    record_["deviation_hz"] = match.deviation;
    waiting_ = record_.dump();
}

void JsonMatches::EndOfMatches() {
    if (!waiting_.empty())
        out_.AddLine(waiting_);
    waiting_.clear();
    out_.AddLine(closing_);
}

}  // namespace tampel
