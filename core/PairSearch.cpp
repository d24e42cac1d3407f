#include "PairSearch.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "IntegerText.h"

namespace tampel {
namespace {

constexpr int kHarmonics = 11;
// " Гармоника" in Windows-1251.
constexpr std::string_view kHarmonicWord = " \xC3\xE0\xF0\xEC\xEE\xED\xE8\xEA\xE0";
constexpr std::string_view kResultHeaderIndent = "         ";
constexpr std::string_view kReportHeaderIndent = "       ";

// Builds a line from pieces without allocating.
class LineBuilder {
public:
    LineBuilder& operator<<(std::string_view piece) {
        std::memcpy(end_, piece.data(), piece.size());
        end_ += piece.size();
        return *this;
    }
    std::string_view View() const { return {text_, static_cast<std::size_t>(end_ - text_)}; }

private:
    char text_[64];  // the longest line is 4 + 11 + 9 + 11 characters
    char* end_ = text_;
};

void AddHeaders(int harmonic, LineSink& results, LineSink& report) {
    LineBuilder result;
    result << kResultHeaderIndent << FormatInteger(harmonic) << kHarmonicWord;
    LineBuilder reportLine;
    reportLine << kReportHeaderIndent << result.View();
    results.AddLine(result.View());
    report.AddLine(reportLine.View());
}

}  // namespace

void FindPairs(const CrystalTable& table, Frequency intermediate, Frequency deviation,
               LineSink& results, LineSink& report) {
    const int count = table.CrystalCount;
    const Frequency* freq = table.CrystalFreq.data();
    std::vector<std::string> texts(count);
    std::transform(freq, freq + count, texts.begin(), FormatInteger);
    // Sorted frequencies tell at once whether a transmitter has any receiver
    // in range; most have none, and their row scan is skipped.
    std::vector<Frequency> sorted(freq, freq + count);
    std::sort(sorted.begin(), sorted.end());

    for (int n = 1; n <= kHarmonics; ++n) {
        bool headerWritten = false;
        for (int i = 0; i < count; ++i) {
            const std::int64_t v = std::int64_t{n} * freq[i] - intermediate;
            const std::int64_t lo = v - deviation;
            const std::int64_t hi = v + deviation;
            const auto first =
                std::lower_bound(sorted.begin(), sorted.end(), lo,
                                 [](Frequency f, std::int64_t bound) { return f < bound; });
            if (first == sorted.end() || *first > hi)
                continue;
            for (int j = 0; j < count; ++j) {
                if (freq[j] < lo || freq[j] > hi)
                    continue;
                if (!headerWritten) {
                    AddHeaders(n, results, report);
                    headerWritten = true;
                }
                LineBuilder result;
                result << texts[j] << " / " << texts[i];
                LineBuilder reportLine;
                reportLine << "RX->" << texts[j] << "     TX->" << texts[i];
                results.AddLine(result.View());
                report.AddLine(reportLine.View());
            }
        }
    }
}

}  // namespace tampel
