// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// The search and its three writers on a command line and crystals taken from
// the input: its first line is tampel-find's options (--if, --deviation,
// --side, --sort, --utf8), the lines after it the crystals. One search feeds
// the report, CSV and JSON writers as tampel-find does, each saved to a file
// and read back: the report's lines, the CSV by RFC 4180 and the JSON with
// nlohmann-json must list the very matches that the definition gives, found
// here by the plainest loops, in natural order or that order stably sorted
// by |deviation|.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "CrystalList.h"
#include "CsvMatches.h"
#include "CsvReader.h"
#include "DeviationOrder.h"
#include "Expect.h"
#include "Failure.h"
#include "FindOptions.h"
#include "IntegerText.h"
#include "JsonMatches.h"
#include "PairLines.h"
#include "PairSearch.h"
#include "ReportOutput.h"
#include "ReportWriter.h"

namespace {

using tampel::fuzz::Expect;

// Enough crystals for more than 20 000 matches, past the writers' 64 KiB
// blocks, while an input still takes milliseconds, not the seconds that 300
// equal crystals would.
constexpr std::size_t kMostCrystals = 48;

// A match as the three formats can all say it; the report has no deviation.
struct Said {
    int harmonic;
    std::int64_t rx;
    std::int64_t tx;
    std::int64_t deviation;
    friend bool operator==(const Said&, const Said&) = default;
};

std::int64_t Distance(std::int64_t deviation) {
    return deviation < 0 ? -deviation : deviation;
}

// Every match by the definition: harmonic by harmonic, TX then RX in list
// order, RX within the deviation of n x TX -/+ IF.
std::vector<Said> Definition(const tampel::CrystalTable& table, std::int64_t intermediate,
                             std::int64_t deviation, tampel::Side side, tampel::PairOrder order) {
    std::vector<Said> matches;
    for (int n = tampel::FirstHarmonic; n <= tampel::LastHarmonic; ++n) {
        const auto harmonicStart = matches.size();
        for (int i = 0; i < table.CrystalCount; ++i) {
            const std::int64_t tx = table.CrystalFreq[i];
            const std::int64_t ideal =
                side == tampel::Side::Low ? n * tx - intermediate : n * tx + intermediate;
            for (int j = 0; j < table.CrystalCount; ++j) {
                const std::int64_t rx = table.CrystalFreq[j];
                if (Distance(rx - ideal) <= deviation)
                    matches.push_back({n, rx, tx, rx - ideal});
            }
        }
        if (order == tampel::PairOrder::Deviation) {
            std::stable_sort(matches.begin() + static_cast<std::ptrdiff_t>(harmonicStart),
                             matches.end(), [](const Said& a, const Said& b) {
                                 return Distance(a.deviation) < Distance(b.deviation);
                             });
        }
    }
    return matches;
}

// Hands each match to every writer.
class EveryWriter final : public tampel::MatchSink {
public:
    explicit EveryWriter(std::vector<tampel::MatchSink*> writers) : writers_(std::move(writers)) {}
    void AddMatch(const tampel::PairMatch& match) override {
        for (tampel::MatchSink* writer : writers_)
            writer->AddMatch(match);
    }
    void EndOfMatches() override {
        for (tampel::MatchSink* writer : writers_)
            writer->EndOfMatches();
    }

private:
    std::vector<tampel::MatchSink*> writers_;
};

// A folder of the run's own for the saved files, in TMPDIR, else in memory
// where the system has /dev/shm so that the saves' syncs cost nothing;
// removed at exit. A crash leaves it: tools/fuzz gives each run a TMPDIR
// that it removes.
class OutputFolder {
public:
    OutputFolder() {
        const char* tmp = std::getenv("TMPDIR");
        const std::string base = tmp != nullptr && *tmp != '\0'  ? tmp
                                 : access("/dev/shm", W_OK) == 0 ? "/dev/shm"
                                                                 : "/tmp";
        std::string name = base + "/tampel-fuzz-XXXXXX";
        Expect(mkdtemp(name.data()) != nullptr, "a folder for the saved files");
        path_ = name;
    }
    ~OutputFolder() { std::filesystem::remove_all(path_); }
    std::string File(const char* name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

std::string ReadAndRemove(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return bytes;
}

std::int64_t Number(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    Expect(error == std::errc() && end == text.data() + text.size() && !text.empty(),
           "a plain decimal");
    return value;
}

// The matches of the report: "N Гармоника" headers 16 blanks in, each
// followed by its "RX->rx     TX->tx" lines, every line ended by the form's
// break.
std::vector<Said> ReportMatches(std::string_view text, bool utf8) {
    const std::string_view lineEnd = utf8 ? "\n" : "\r\n";
    const std::string_view word = utf8 ? " Гармоника" : " \xC3\xE0\xF0\xEC\xEE\xED\xE8\xEA\xE0";
    const std::string_view indent = "                ";
    std::vector<Said> matches;
    int harmonic = 0;
    bool headerOnly = false;
    while (!text.empty()) {
        const std::size_t end = text.find(lineEnd);
        Expect(end != std::string_view::npos, "every report line ends with its break");
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + lineEnd.size());
        Expect(line.find_first_of("\r\n") == std::string_view::npos, "no stray break");
        if (line.starts_with(indent)) {
            Expect(line.ends_with(word) && !headerOnly, "a header above pairs");
            const int next = static_cast<int>(
                Number(line.substr(indent.size(), line.size() - indent.size() - word.size())));
            Expect(next > harmonic, "each harmonic once, in ascending order");
            harmonic = next;
            headerOnly = true;
            continue;
        }
        const std::size_t tx = line.find("     TX->");
        Expect(line.starts_with("RX->") && tx != std::string_view::npos && harmonic != 0,
               "a pair line below a header");
        matches.push_back(
            {harmonic, Number(line.substr(4, tx - 4)), Number(line.substr(tx + 9)), 0});
        headerOnly = false;
    }
    Expect(!headerOnly, "no header without pairs");
    return matches;
}

std::vector<Said> CsvMatches(std::string_view text) {
    const auto records = tampel::test::ReadCsv(text);
    Expect(!records.empty() && records.front() == std::vector<std::string>{"harmonic", "rx_hz",
                                                                           "tx_hz", "deviation_hz"},
           "the CSV header");
    std::vector<Said> matches;
    for (auto record = records.begin() + 1; record != records.end(); ++record) {
        matches.push_back({static_cast<int>(Number((*record)[0])), Number((*record)[1]),
                           Number((*record)[2]), Number((*record)[3])});
    }
    return matches;
}

std::vector<Said> JsonMatches(std::string_view text, std::int64_t intermediate,
                              std::int64_t deviation, tampel::Side side) {
    const nlohmann::json document = nlohmann::json::parse(text);
    Expect(document.size() == 4 && document.at("if_hz") == intermediate &&
               document.at("max_deviation_hz") == deviation &&
               document.at("side") == (side == tampel::Side::Low ? "low" : "high"),
           "the JSON names the search");
    std::vector<Said> matches;
    for (const nlohmann::json& match : document.at("matches")) {
        Expect(match.size() == 4, "a JSON match has four numbers");
        matches.push_back({match.at("harmonic").get<int>(), match.at("rx_hz").get<std::int64_t>(),
                           match.at("tx_hz").get<std::int64_t>(),
                           match.at("deviation_hz").get<std::int64_t>()});
    }
    return matches;
}

std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    static const OutputFolder folder;
    std::string_view text = tampel::fuzz::AsText(data, size);
    const std::size_t firstLineEnd = std::min(text.find('\n'), text.size());
    tampel::FindOptions options;
    tampel::Frequency intermediate = 0;
    tampel::Frequency deviation = 0;
    try {
        options = tampel::ParseFindOptions(Words(text.substr(0, firstLineEnd)));
        intermediate = tampel::NumberOption(options.intermediate);
        deviation = tampel::NumberOption(options.deviation);
    } catch (const std::runtime_error&) {
        return -1;  // no search to make: kept out of the corpus
    }
    tampel::CrystalTable table;
    text.remove_prefix(std::min(firstLineEnd + 1, text.size()));
    while (!text.empty() && static_cast<std::size_t>(table.CrystalCount) < kMostCrystals) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        try {
            table.CrystalFreq[table.CrystalCount] = tampel::ParseInteger(text.substr(0, end));
            ++table.CrystalCount;
        } catch (const tampel::ConversionError&) {
        }
        text.remove_prefix(std::min(end + 1, text.size()));
    }

    const std::string reportPath = folder.File("report");
    const std::string csvPath = folder.File("csv");
    const std::string jsonPath = folder.File("json");
    {
        tampel::ReportOutput reportFile(reportPath);
        tampel::ReportOutput csvFile(csvPath);
        tampel::ReportOutput jsonFile(jsonPath);
        tampel::ReportWriter report(
            reportFile, options.utf8 ? tampel::LineForm::Utf8Lf : tampel::LineForm::CrLf);
        tampel::ReportWriter csv(csvFile, tampel::LineForm::CrLf);
        tampel::ReportWriter json(jsonFile, tampel::LineForm::Lf);
        tampel::DiscardingSink results;
        tampel::PairLines<tampel::DiscardingSink, tampel::ReportWriter> reportLines(table, results,
                                                                                    report);
        tampel::CsvMatches<tampel::ReportWriter> csvRecords(csv);
        tampel::JsonMatches<tampel::ReportWriter> jsonDocument(json, intermediate, deviation,
                                                               options.side);
        EveryWriter writers({&reportLines, &csvRecords, &jsonDocument});
        std::optional<tampel::DeviationOrder> sorted;
        if (options.order == tampel::PairOrder::Deviation)
            sorted.emplace(writers);
        tampel::FindPairs(table, intermediate, deviation, options.side,
                          sorted ? static_cast<tampel::MatchSink&>(*sorted) : writers);
        for (tampel::ReportWriter* writer : {&report, &csv, &json})
            writer->Finish();
    }

    const std::vector<Said> expected =
        Definition(table, intermediate, deviation, options.side, options.order);
    for (const Said& match : expected) {
        Expect(match.harmonic >= tampel::FirstHarmonic && match.harmonic <= tampel::LastHarmonic &&
                   Distance(match.deviation) <= deviation,
               "a match within the deviation at harmonic 1..11");
    }
    std::vector<Said> withoutDeviation = expected;
    for (Said& match : withoutDeviation)
        match.deviation = 0;
    Expect(ReportMatches(ReadAndRemove(reportPath), options.utf8) == withoutDeviation,
           "the report lists the definition's matches");
    Expect(CsvMatches(ReadAndRemove(csvPath)) == expected,
           "the CSV lists the definition's matches");
    Expect(JsonMatches(ReadAndRemove(jsonPath), intermediate, deviation, options.side) == expected,
           "the JSON lists the definition's matches");
    return 0;
}
