#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "LineSink.h"
#include "PairMatch.h"

namespace tampel {

// Writes the search and its matches as one JSON document, a match a line:
//   {"if_hz":465000,"max_deviation_hz":500,"side":"low","matches":[
//   {"harmonic":1,"rx_hz":26690000,"tx_hz":27155000,"deviation_hz":0},
//   ...
//   ]}
// The last line is written at EndOfMatches.
class JsonMatches final : public MatchSink {
public:
    JsonMatches(LineSink& out, Frequency intermediate, Frequency deviation, Side side);
    void AddMatch(const PairMatch& match) override;
    void EndOfMatches() override;

private:
    LineSink& out_;
    // The document's end; the library writes the envelope, and the matches
    // go between its "[" and this.
    std::string closing_;
    nlohmann::ordered_json record_;
    // The latest record waits for the next one to know whether a comma follows.
    std::string waiting_;
};

}  // namespace tampel
