// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// tampel-find's output (WriteFoundPairs) on numbers and crystals taken from
// the input, in every format, line form, order and side it offers: the
// input's first line gives --if and --deviation, which the target reads
// itself, the lines after it the crystals, one plain decimal a line. Each
// output is saved to a file as tampel-find saves it and read back (the
// report's lines, the CSV by RFC 4180, the JSON with nlohmann-json): every
// match it lists must be of harmonic 1..11 with |RX - (n x TX -/+ IF)| within
// the deviation, and the list must be the very matches of that definition,
// found here by the plainest loops, in natural order or that order stably
// sorted by |deviation|, each line ended as its format says.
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
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "CrystalList.h"
#include "CsvReader.h"
#include "Expect.h"
#include "FindOptions.h"
#include "FoundPairsOutput.h"
#include "ReportOutput.h"

namespace {

using tampel::fuzz::Expect;

// The harmonics of the definition.
constexpr int kFirstHarmonic = 1;
constexpr int kLastHarmonic = 11;

// Enough crystals for 6 336 matches, whose lines run past the writers'
// 64 KiB blocks, while an input's 24 outputs still take milliseconds; 48
// crystals halved the inputs a second.
constexpr std::size_t kMostCrystals = 24;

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
    for (int n = kFirstHarmonic; n <= kLastHarmonic; ++n) {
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
    std::vector<std::vector<std::string>> records;
    try {
        records = tampel::test::ReadCsv(text);
    } catch (const std::runtime_error&) {
        Expect(false, "the CSV reads by RFC 4180, every record ended by CR LF");
    }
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

// A plain decimal that fits in 32 bits, as the target reads numbers; nothing
// for any other text.
std::optional<tampel::Frequency> PlainDecimal(std::string_view text) {
    tampel::Frequency value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// The search the first line asks for: tampel-find's defaults, changed by
// "--if N", "--if=N", "--deviation N" or "--deviation=N"; other words are
// left out, as every side, order and format runs. Nothing when a number is
// not a plain decimal.
struct Search {
    tampel::Frequency intermediate = 465000;
    tampel::Frequency deviation = 500;
};

std::optional<Search> SearchOf(std::string_view line) {
    const std::vector<std::string> words = Words(line);
    Search search;
    for (std::size_t k = 0; k < words.size(); ++k) {
        for (const auto& [name, value] : {std::pair{"--if", &search.intermediate},
                                          std::pair{"--deviation", &search.deviation}}) {
            std::string_view text;
            if (words[k] == name && k + 1 < words.size())
                text = words[++k];
            else if (words[k].starts_with(std::string(name) + "="))
                text = std::string_view(words[k]).substr(std::string_view(name).size() + 1);
            else
                continue;
            const std::optional<tampel::Frequency> number = PlainDecimal(text);
            if (!number)
                return std::nullopt;
            *value = *number;
            break;
        }
    }
    return search;
}

// Each listed match by the definition, whatever the list's order.
void ExpectEachByTheDefinition(const std::vector<Said>& matches, const Search& search,
                               tampel::Side side, bool withDeviation) {
    for (const Said& match : matches) {
        const std::int64_t ideal = side == tampel::Side::Low
                                       ? match.harmonic * match.tx - search.intermediate
                                       : match.harmonic * match.tx + search.intermediate;
        Expect(match.harmonic >= kFirstHarmonic && match.harmonic <= kLastHarmonic &&
                   Distance(match.rx - ideal) <= search.deviation &&
                   (!withDeviation || match.deviation == match.rx - ideal),
               "a listed match is within the deviation at harmonic 1..11");
    }
}

// Output kept in memory, for all but one output of an input, as saving each
// would take most of the target's time.
class MemoryOutput final : public tampel::ByteOutput {
public:
    void Write(std::string_view bytes) override {
        Expect(!finished, "nothing is written after the end");
        this->bytes.append(bytes);
    }
    void Finish() override {
        Expect(!finished, "the output ends once");
        finished = true;
    }
    std::string bytes;
    bool finished = false;
};

// What tampel-find writes for the options: saved to a file as tampel-find
// saves it and read back when a path is given, else in memory.
std::string Written(const tampel::FindOptions& options, const tampel::CrystalTable& table,
                    const Search& search, const std::optional<std::string>& path) {
    if (path) {
        {
            tampel::ReportOutput out(*path);
            tampel::WriteFoundPairs(options, table, search.intermediate, search.deviation, out);
        }
        return ReadAndRemove(*path);
    }
    MemoryOutput out;
    tampel::WriteFoundPairs(options, table, search.intermediate, search.deviation, out);
    Expect(out.finished, "the output is ended");
    return out.bytes;
}

// The matches that tampel-find's output for the options lists.
std::vector<Said> MatchesOf(const tampel::FindOptions& options, const Search& search,
                            std::string_view bytes) {
    switch (options.format) {
        case tampel::OutputFormat::Report:
            return ReportMatches(bytes, options.utf8);
        case tampel::OutputFormat::Csv:
            return CsvMatches(bytes);
        case tampel::OutputFormat::Json:
            Expect(bytes.find('\r') == std::string::npos && bytes.ends_with("\n"),
                   "JSON lines end with LF");
            break;
    }
    return JsonMatches(bytes, search.intermediate, search.deviation, options.side);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    static const OutputFolder folder;
    std::string_view text = tampel::fuzz::AsText(data, size);
    const std::size_t firstLineEnd = std::min(text.find('\n'), text.size());
    const std::optional<Search> search = SearchOf(text.substr(0, firstLineEnd));
    if (!search)
        return -1;  // no search to make: kept out of the corpus
    tampel::CrystalTable table;
    text.remove_prefix(std::min(firstLineEnd + 1, text.size()));
    while (!text.empty() && static_cast<std::size_t>(table.CrystalCount) < kMostCrystals) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        if (const auto crystal = PlainDecimal(text.substr(0, end)))
            table.CrystalFreq[table.CrystalCount++] = *crystal;
        text.remove_prefix(std::min(end + 1, text.size()));
    }

    // The first output is saved to a file.
    std::optional<std::string> path = folder.File("output");
    tampel::FindOptions options;
    for (const tampel::Side side : {tampel::Side::Low, tampel::Side::High}) {
        options.side = side;
        for (const tampel::PairOrder order :
             {tampel::PairOrder::Natural, tampel::PairOrder::Deviation}) {
            options.order = order;
            const std::vector<Said> expected =
                Definition(table, search->intermediate, search->deviation, side, order);
            std::vector<Said> withoutDeviation = expected;
            for (Said& match : withoutDeviation)
                match.deviation = 0;
            for (const tampel::OutputFormat format :
                 {tampel::OutputFormat::Report, tampel::OutputFormat::Csv,
                  tampel::OutputFormat::Json}) {
                options.format = format;
                options.utf8 = false;
                const std::string bytes = Written(options, table, *search, path);
                path.reset();
                options.utf8 = true;
                const std::string utf8Bytes = Written(options, table, *search, path);
                const bool report = format == tampel::OutputFormat::Report;
                // CSV and JSON are ASCII: --utf8 changes nothing in them. The
                // JSON, the dearest to read, is read once.
                Expect(report || utf8Bytes == bytes, "--utf8 leaves CSV and JSON as they are");
                const bool json = format == tampel::OutputFormat::Json;
                for (const bool utf8 : json ? std::vector{false} : std::vector{false, true}) {
                    options.utf8 = utf8;
                    const std::vector<Said> written =
                        MatchesOf(options, *search, utf8 ? utf8Bytes : bytes);
                    ExpectEachByTheDefinition(written, *search, side, !report);
                    Expect(written == (report ? withoutDeviation : expected),
                           "the output lists the definition's matches");
                }
            }
        }
    }
    return 0;
}
