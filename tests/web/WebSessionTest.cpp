// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// The web module's session, built natively: the lists, fields, rows and
// bytes the page gets, the exports against the real tampel-find's.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <new>
#include <string>
#include <vector>

#include "EditorText.h"
#include "Faults.h"
#include "FindTiming.h"
#include "ProgramRun.h"
#include "RowRange.h"
#include "TestFiles.h"
#include "WebSession.h"

namespace tampel {
namespace {

using test::ReadBytes;
using test::TemporaryDirectory;

// At IF 465000 and D 500: harmonic 1 pairs 27155000 with three receivers,
// 0, +120 and -50 Hz off; harmonic 3 pairs 9230000 with 27225000.
const std::string kList = "27225000\r\n9230000\r\n27155000\r\n26690000\r\n26690120\r\n26689950\r\n";

// GoogleTest builds a fresh fixture for each TEST_F, so a test starts with its own directory and a
// session with no list from another test. Load and Find take the good alternative out of the
// session's answer. A test that expects a refusal calls session_ directly instead, because
// std::get throws on the other alternative.
class WebSessionTest : public testing::Test {
protected:
    // EXPECT_TRUE records a wrong answer but lets the function go on. The std::get after it then
    // throws std::bad_variant_access, which ends the test rather than handing back an empty list.
    // Find works the same way.
    LoadedList Load(const std::string& bytes) {
        auto loaded = session_.LoadList(bytes);
        EXPECT_TRUE(std::holds_alternative<LoadedList>(loaded));
        return std::get<LoadedList>(loaded);
    }
    Found Find(const std::string& intermediate, const std::string& deviation,
               SearchOptions options = {}) {
        const auto found = session_.Find(intermediate, deviation, options);
        EXPECT_TRUE(std::holds_alternative<Found>(found));
        return std::get<Found>(found);
    }

    // Must stay declared before session_, whose initializer builds its path from dir_. Members are
    // destroyed in reverse order, so the directory also outlives the session.
    TemporaryDirectory dir_;
    WebSession session_{(dir_ / "Tampel.dat").string()};
};

// The good list mixes CR LF with a bare LF, and a decimal, a hexadecimal and a signed number. The
// byte 1A ends the list, so "junk" behind it is neither read nor reported as a bad line.
TEST_F(WebSessionTest, ListLoadsByItsRulesOrNamesItsFirstBadLine) {
    const LoadedList list = Load(
        "27120000\r\n  $10\n+5\r\n\x1A"
        "junk\n");
    // "$10" is hexadecimal, hence 16. The lines are kept as they were written, leading spaces
    // included, while the numbers are kept apart in crystals.
    EXPECT_EQ(list.crystals, (std::vector<Frequency>{27120000, 16, 5}));
    EXPECT_EQ(list.lines, (std::vector<std::string>{"27120000", "  $10", "+5"}));
    EXPECT_TRUE(Load("").crystals.empty());

    std::string tooMany;
    for (int i = 0; i < 301; ++i)
        tooMany += "1000\r\n";
    const struct {
        std::string bytes;
        std::size_t line;
        std::string message;
    } bad[] = {
        {"27120000\r\n46x5000\r\n27145000\r\n", 2, "'46x5000' is not a valid integer value."},
        {"\n", 1, "'' is not a valid integer value."},
        {"1000\n2000\n\xCF\xE0\xF0\xE0\n", 3, "'Пара' is not a valid integer value."},
        {tooMany, 301, "The crystal list holds more than 300 lines."},
        {std::string(70000, ' ') + "1\n", 1, "The crystal list is larger than 64 KiB."},
    };
    for (const auto& list : bad) {
        SCOPED_TRACE(list.line);
        const auto loaded = session_.LoadList(list.bytes);
        ASSERT_TRUE(std::holds_alternative<BadListLine>(loaded));
        EXPECT_EQ(std::get<BadListLine>(loaded).line, list.line);
        EXPECT_EQ(std::get<BadListLine>(loaded).message, list.message);
    }
}

// The refused list begins with a valid 2000, so keeping any part of it would show in the next
// search. With the old list, IF 0 and D 0, harmonic 1 gives 1 × 1000 − 0 = 1000, which pairs the
// crystal with itself: one header row and one pair row.
TEST_F(WebSessionTest, ABadListLeavesTheListKeptBefore) {
    Load("1000\r\n");
    ASSERT_TRUE(std::holds_alternative<BadListLine>(session_.LoadList("2000\r\nx\r\n")));
    EXPECT_EQ(Find("0", "0").rowCount, 2u);
    EXPECT_EQ(session_.RowText(1), "1000 / 1000");
}

// Leading spaces are accepted and trailing ones are not. Hexadecimal fills all 32 bits, so
// $FFFFFFFF is -1, but a decimal must fit the signed range: 2147483648 is one more than the
// largest value. The euro sign exists in Windows-1251 and comes back whole in the message, while
// the check mark comes back as '?'.
TEST_F(WebSessionTest, FieldsAreReadAsTheWindowsReadThem) {
    const struct {
        std::string text;
        std::variant<Frequency, BadFieldText> value;
    } fields[] = {
        {"465000", 465000},
        {"  -12", -12},
        {"$FFFFFFFF", -1},
        {"0x10", 16},
        {"46x5000", BadFieldText{"'46x5000' is not a valid integer value."}},
        {"", BadFieldText{"'' is not a valid integer value."}},
        {"12 ", BadFieldText{"'12 ' is not a valid integer value."}},
        {"Гц", BadFieldText{"'Гц' is not a valid integer value."}},
        // A character Windows-1251 cannot hold is read as '?', as the window reads it.
        {"1€2", BadFieldText{"'1€2' is not a valid integer value."}},
        {"1✓", BadFieldText{"'1?' is not a valid integer value."}},
        {"2147483648", BadFieldText{"'2147483648' is not a valid integer value."}},
    };
    for (const auto& field : fields) {
        SCOPED_TRACE(field.text);
        const auto value = ParseField(field.text);
        // The type held by the expected variant picks the branch: a Frequency means that the text
        // must parse, a BadFieldText that it must be refused with exactly that message.
        if (const auto* expected = std::get_if<Frequency>(&field.value)) {
            ASSERT_TRUE(std::holds_alternative<Frequency>(value));
            EXPECT_EQ(std::get<Frequency>(value), *expected);
        } else {
            ASSERT_TRUE(std::holds_alternative<BadFieldText>(value));
            EXPECT_EQ(std::get<BadFieldText>(value).message,
                      std::get<BadFieldText>(field.value).message);
        }
    }
}

TEST_F(WebSessionTest, ABadFieldStopsTheSearchAndDropsTheResultBefore) {
    Load(kList);
    // Leaves a result behind for the first bad search to drop. Without it the checks for emptiness
    // below would pass on a session that had never searched.
    Find("465000", "500");
    const struct {
        std::string intermediate;
        std::string deviation;
        Field field;
        std::string message;
    } cases[] = {
        {"46x5000", "500", Field::Intermediate, "'46x5000' is not a valid integer value."},
        {"465000", "5 0", Field::Deviation, "'5 0' is not a valid integer value."},
        // The intermediate frequency is read first.
        {"a", "b", Field::Intermediate, "'a' is not a valid integer value."},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.message);
        // cases decays to the address of its first element, so the right side is false on the
        // first pass alone. That pass must start with a result; the later ones start after a
        // failed search has already dropped it.
        ASSERT_TRUE(session_.HasResult() || &bad != cases);
        const auto found = session_.Find(bad.intermediate, bad.deviation, {});
        ASSERT_TRUE(std::holds_alternative<BadField>(found));
        EXPECT_EQ(std::get<BadField>(found).field, bad.field);
        EXPECT_EQ(std::get<BadField>(found).message, bad.message);
        EXPECT_FALSE(session_.HasResult());
        EXPECT_EQ(session_.RowCount(), 0u);
        EXPECT_EQ(session_.ReportBytes(), "");
        EXPECT_EQ(session_.CsvBytes(), "");
        EXPECT_EQ(session_.JsonBytes(), "");
    }
}

TEST_F(WebSessionTest, RowsTellWhatTheWindowsListAndTooltipsShow) {
    Load(kList);
    // Six rows are two headers and four pairs. Harmonic 1 gives 27155000 − 465000 = 26690000, near
    // three receivers; harmonic 3 gives 3 × 9230000 − 465000 = 27225000, which is met exactly. A
    // harmonic without pairs gets no header, so 3 follows 1 directly.
    const Found found = Find("465000", "500");
    EXPECT_EQ(found.rowCount, 6u);
    EXPECT_EQ(found.pairCount, 4u);
    const struct {
        const char* row;
        const char* reportLine;
        const char* details;
    } rows[] = {
        {"         1 Гармоника", "                1 Гармоника", "Гармоника 1: 3 пары"},
        {"26690000 / 27155000", "RX->26690000     TX->27155000",
         "1 × 27155000 − 465000 = 26690000 Гц; RX 26690000 Гц; отклонение 0 Гц"},
        {"26690120 / 27155000", "RX->26690120     TX->27155000",
         "1 × 27155000 − 465000 = 26690000 Гц; RX 26690120 Гц; отклонение +120 Гц"},
        {"26689950 / 27155000", "RX->26689950     TX->27155000",
         "1 × 27155000 − 465000 = 26690000 Гц; RX 26689950 Гц; отклонение -50 Гц"},
        {"         3 Гармоника", "                3 Гармоника", "Гармоника 3: 1 пара"},
        {"27225000 / 9230000", "RX->27225000     TX->9230000",
         "3 × 9230000 − 465000 = 27225000 Гц; RX 27225000 Гц; отклонение 0 Гц"},
    };
    // An ASSERT, not an EXPECT: the loop below asks for rows by the table's size and must not run
    // when the session holds another number of them.
    ASSERT_EQ(session_.RowCount(), std::size(rows));
    std::string text;
    for (std::size_t row = 0; row < std::size(rows); ++row) {
        EXPECT_EQ(session_.RowText(row), rows[row].row);
        EXPECT_EQ(session_.ReportLine(row), rows[row].reportLine);
        EXPECT_EQ(session_.RowDetails(row), rows[row].details);
        text += std::string(rows[row].reportLine) + "\n";
    }
    // The whole text is the report lines joined in row order, with a line feed after each one, the
    // last included.
    EXPECT_EQ(session_.ReportText(), text);

    // A negative IF on the high side is taken away; the deviation order
    // puts the smallest |deviation| first.
    Find("-465000", "500", {Side::High, PairOrder::Deviation});
    // On the high side the intermediate frequency is added: 27155000 + (−465000) = 26690000, the
    // same ideal receiver as before. What changes is the order within the harmonic: 0, −50, +120
    // here, where the natural order had 0, +120, −50. The header still takes row 0, so the swapped
    // pairs are rows 2 and 3.
    EXPECT_EQ(session_.RowText(2), "26689950 / 27155000");
    EXPECT_EQ(session_.RowDetails(2),
              "1 × 27155000 − 465000 = 26690000 Гц; RX 26689950 Гц; отклонение -50 Гц");
    EXPECT_EQ(session_.RowText(3), "26690120 / 27155000");
}

TEST_F(WebSessionTest, ASearchThatRunsOutOfMemoryLeavesNoPartOfIt) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory needs an unlimited address space";
#endif
    const std::string worstCase = ReadBytes(TAMPEL_WORST_CASE_LIST);
    // RLIMIT_AS binds a whole process, so the starved search runs inside InChild. The lambda puts
    // all it saw into one string, and the single comparison at the end checks it.
    const std::string outcome = test::InChild([&] {
        Load(worstCase);
        // A first search that succeeds gives the session a result. "no result" further down then
        // shows that the failed search dropped the old one as well as its own unfinished one.
        Find("465000", "0");
        // The worst case's report takes 23 MB; the search gets 8 MB.
        test::SetLimit(RLIMIT_AS, test::AddressSpaceInUse() + (rlim_t{8} << 20));
        // Declared outside the try block because both outcomes write to it and the lines after the
        // catch add to it.
        std::string seen;
        try {
            session_.Find("465000", "500000", {});
            seen = "found";
        } catch (const std::bad_alloc&) {
            seen = "out of memory";
        }
        seen += session_.HasResult() ? ", a result" : ", no result";
        // Row count and report size are asked for apart from HasResult, so rows or bytes left over
        // from the stopped search would show even if the session said it had no result.
        seen += ", " + std::to_string(session_.RowCount()) + " rows, " +
                std::to_string(session_.ReportBytes().size()) + " bytes";
        // With the memory back, the session searches as before.
        test::SetLimit(RLIMIT_AS, RLIM_INFINITY);
        // The same search that has just failed, now expected to finish. It shows that the list
        // survived the failure, since it is not loaded again.
        seen += "; then " + std::to_string(Find("465000", "500000").rowCount) + " rows";
        return seen;
    });
    // The row count fits 300 crystals that pair in all combinations at 11 harmonics: 11 × 300 ×
    // 300 = 990000 pairs and 11 headers.
    EXPECT_EQ(outcome, "out of memory, no result, 0 rows, 0 bytes; then 990011 rows");
}

// All cases use a list of 6 rows, and end is exclusive. A negative first is raised to 0 before the
// count is added, so {-1, 2} gives 0 to 2. Fractions are cut off separately: {1.7, 2.9} becomes 1
// and 2, hence 1 to 3. NaN counts as 0 in either place, and a range that starts behind the list is
// empty at 6.
TEST(RowRangeTest, APagesRowNumbersAreKeptWithinTheList) {
    const struct {
        double first;
        double count;
        std::size_t begin;
        std::size_t end;
    } cases[] = {
        {0, 3, 0, 3},         {2, 5, 2, 6},         {6, 1, 6, 6},  {9, 1, 6, 6},
        {-1, 2, 0, 2},        {1.7, 2.9, 1, 3},     {0, -4, 0, 0}, {0, 1e300, 0, 6},
        {0.0 / 0.0, 1, 0, 1}, {1, 0.0 / 0.0, 1, 1},
    };
    for (const auto& rows : cases) {
        SCOPED_TRACE(testing::Message() << rows.first << ", " << rows.count);
        const RowRange range = RowsWithin(rows.first, rows.count, 6);
        EXPECT_EQ(range.begin, rows.begin);
        EXPECT_EQ(range.end, rows.end);
    }
}

// tampel-find's output for the list at listPath, its options words.
std::string TampelFindBytes(const std::string& listPath, std::vector<std::string> words,
                            const TemporaryDirectory& dir) {
    // The list's path goes last, after the options. words is taken by value, so the caller's
    // vector is left as it was.
    words.push_back(listPath);
    const test::ProgramRun run = test::RunProgram(TAMPEL_FIND, words, dir.Path());
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
}

TEST_F(WebSessionTest, ExportsAreTheBytesOfTampelFind) {
    const std::string sample = ReadBytes(TAMPEL_SAMPLE_LIST);
    // The same crystals with the carriage returns removed, so that both programs also have to
    // agree on a list with bare line feeds.
    std::string sampleLf = sample;
    std::erase(sampleLf, '\r');
    const struct {
        const char* name;
        std::string list;
        std::string intermediate;
        std::string deviation;
    } lists[] = {
        {"sample", sample, "465000", "500"},
        {"sample, LF", sampleLf, "10700000", "3000"},
        {"the worked example", test::Fixture("worked-example.dat"), "500", "10"},
        {"worst case", ReadBytes(TAMPEL_WORST_CASE_LIST), "465000", "500000"},
        {"no pairs", "1000\r\n", "465000", "-1"},
    };
    // Five lists, two sides and two orders make 20 searches, each compared in three formats, so
    // tampel-find runs 60 times.
    for (const auto& list : lists) {
        // One path serves all lists, each overwriting the one before. The file for tampel-find and
        // the session's Load get the same bytes, so a difference in the exports cannot come from
        // the input.
        const std::string listPath = (dir_ / "list.dat").string();
        test::WriteBytes(listPath, list.list);
        Load(list.list);
        for (const Side side : {Side::Low, Side::High}) {
            for (const PairOrder order : {PairOrder::Natural, PairOrder::Deviation}) {
                // The trace below picks the side and the order out of this vector as elements 5
                // and 7. Options added before them shift those positions.
                const std::vector<std::string> options = {
                    "--if",        list.intermediate,
                    "--deviation", list.deviation,
                    "--side",      side == Side::Low ? "low" : "high",
                    "--sort",      order == PairOrder::Natural ? "natural" : "deviation"};
                SCOPED_TRACE(testing::Message()
                             << list.name << ": " << options[5] << ", " << options[7]);
                Find(list.intermediate, list.deviation, {side, order});
                // Copies the common options for each format, so that one --format does not stay in
                // the vector for the next call.
                auto with = [&](const char* format) {
                    auto words = options;
                    words.insert(words.end(), {"--format", format});
                    return TampelFindBytes(listPath, words, dir_);
                };
                // Compared whole but reported short: the worst case is 28 MB.
                EXPECT_TRUE(session_.ReportBytes() == with("report"));
                EXPECT_TRUE(session_.CsvBytes() == with("csv"));
                EXPECT_TRUE(session_.JsonBytes() == with("json"));
            }
        }
    }
    // The desktop program's save of the worked example.
    Load(test::Fixture("worked-example.dat"));
    Find("500", "10");
    // Compares with bytes stored in a fixture, so this check still holds the session to a fixed
    // result if both programs were to change in the same way.
    EXPECT_EQ(session_.ReportBytes(), test::Fixture("worked-example.tmv"));
}

TEST(EditorTextTest, ListBytesShowAndSaveAsTheEditorDoes) {
    // CR LF, a lone LF and a lone CR each become one line feed, and a NUL ends the text. The NUL's
    // literal is split because \0 followed by 20 would be read as the one octal escape \020, and
    // its length of 13 is given because a plain C string would stop at the NUL. Byte 98 has no
    // character in Windows-1251 and is shown as U+0098.
    const struct {
        std::string bytes;
        std::string text;
    } shown[] = {
        {"1000\r\n2000\n3000\r4000", "1000\n2000\n3000\n4000"},
        {"1000\r\n\r\n", "1000\n\n"},
        {std::string("1000\r\n\0"
                     "2000\r\n",
                     13),
         "1000\n"},
        {"\xCA\xE2\xE0\xF0\xF6\x98\r\n", "Кварц\u0098\n"},
    };
    for (const auto& list : shown) {
        SCOPED_TRACE(list.text);
        EXPECT_EQ(EditorText(list.bytes), list.text);
    }
    // What the editor refuses to hold: more than the list's bound once
    // saved, a lone LF counted as the CR LF it saves to.
    EXPECT_TRUE(EditorText(std::string(CrystalListByteLimit, '1')));
    EXPECT_FALSE(EditorText(std::string(CrystalListByteLimit + 1, '1')));
    // At 64 KiB this is 32768 line feeds, which save to 65536 bytes: exactly full, so the one
    // digit added in the next line is refused.
    EXPECT_TRUE(EditorText(std::string(CrystalListByteLimit / 2, '\n')));
    EXPECT_FALSE(EditorText(std::string(CrystalListByteLimit / 2, '\n') + "1"));

    const struct {
        std::string text;
        std::string bytes;
    } saved[] = {
        {"1000\n2000", "1000\r\n2000"},
        {"1000\r\n2000\r3000\n", "1000\r\n2000\r\n3000\r\n"},
        {"1000\u20282000\u2029", "1000\r\n2000\r\n"},
        // The separator first: after a CR it makes a CR LF, one break.
        {"\r\u2028\n\n", "\r\n\r\n\r\n"},
        {"Кварц ✓", "\xCA\xE2\xE0\xF0\xF6 ?"},
        {"", ""},
    };
    for (const auto& text : saved) {
        SCOPED_TRACE(text.text);
        EXPECT_EQ(ListBytes(text.text), text.bytes);
    }
}

// The timed runs go through the session itself, so afterwards it holds the result of an ordinary
// search, and the reported size must equal that of its report. Durations differ from run to run,
// so the one thing checked about them is that the minimum is not above the median.
TEST_F(WebSessionTest, TimedSearchesLeaveTheLastResult) {
    Load(kList);
    const auto timed = TimeFind(session_, "465000", "500", {}, 3);
    ASSERT_TRUE(std::holds_alternative<FindTimes>(timed));
    const FindTimes& times = std::get<FindTimes>(timed);
    EXPECT_EQ(times.runs, 3);
    EXPECT_LE(times.minMs, times.medianMs);
    EXPECT_EQ(times.rowCount, 6u);
    EXPECT_EQ(times.reportBytes, session_.ReportBytes().size());
    EXPECT_EQ(session_.RowText(5), "27225000 / 9230000");

    // A bad field comes back as the same BadField that a plain search gives, in place of any
    // times.
    const auto bad = TimeFind(session_, "465000", "x", {}, 3);
    ASSERT_TRUE(std::holds_alternative<BadField>(bad));
    EXPECT_EQ(std::get<BadField>(bad).field, Field::Deviation);
}

}  // namespace
}  // namespace tampel
