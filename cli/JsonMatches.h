// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "IntegerText.h"
#include "LineSink.h"
#include "PairMatch.h"

namespace tampel {

// Writes the search and its matches as one JSON document, a match a line:
//   {"if_hz":465000,"max_deviation_hz":500,"side":"low","matches":[
//   {"harmonic":1,"rx_hz":26690000,"tx_hz":27155000,"deviation_hz":0},
//   ...
//   ]}
// The keys are fixed and the values integers, so the text is written
// directly, as a JSON library would dump it. The last line is written at
// EndOfMatches. Sink is the sink's own class where it is known, so that its
// calls per record can be inlined.
template <std::derived_from<LineSink> Sink>
class JsonMatches final : public MatchSink {
public:
    // Writes the document's first line at once.
    JsonMatches(Sink& out, Frequency intermediate, Frequency deviation, Side side) : out_(out) {
        char envelope[96];
        char* at = WriteInteger(Put(envelope, "{\"if_hz\":"), intermediate);
        at = WriteInteger(Put(at, ",\"max_deviation_hz\":"), deviation);
        at = Put(at, side == Side::Low ? ",\"side\":\"low\"" : ",\"side\":\"high\"");
        at = Put(at, ",\"matches\":[");
        out_.AddLine({envelope, static_cast<std::size_t>(at - envelope)});
    }

    void AddMatch(const PairMatch& match) override {
        if (waiting_ != 0) {
            record_[waiting_] = ',';
            out_.AddLine({record_, waiting_ + 1});
        }
        record_ = out_.LineRoom(own_.size(), own_.data());
        char* at = WriteInteger(Put(record_, "{\"harmonic\":"), match.harmonic);
        at = WriteInteger(Put(at, ",\"rx_hz\":"), match.rx);
        at = WriteInteger(Put(at, ",\"tx_hz\":"), match.tx);
        at = WriteInteger(Put(at, ",\"deviation_hz\":"), match.deviation);
        *at++ = '}';
        waiting_ = static_cast<std::size_t>(at - record_);
    }

    void EndOfMatches() override {
        if (waiting_ != 0)
            out_.AddLine({record_, waiting_});
        waiting_ = 0;
        out_.AddLine("]}");
    }

private:
    // Copies a fixed text; with its size known, the compiler moves it in place.
    static char* Put(char* at, std::string_view text) {
        std::memcpy(at, text.data(), text.size());
        return at + text.size();
    }

    Sink& out_;
    // The latest record waits for the next one to know whether a comma
    // follows; waiting_ is its length, 0 for none. It is built in the room
    // out_ gives, else in own_; the longest, comma included, takes 92 bytes.
    std::array<char, 96> own_;
    char* record_ = own_.data();
    std::size_t waiting_ = 0;
};

}  // namespace tampel
