// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "CrystalList.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <random>
#include <string>
#include <vector>

#include "Failure.h"
#include "IntegerText.h"
#include "LineStore.h"
#include "TestFiles.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace tampel {
namespace {

using namespace std::string_literals;
using test::TemporaryDirectory;
using test::WriteBytes;

// Checks how a crystal list file becomes a table of frequencies with matching text rows, and which
// message a bad file gives. Most tests write bytes into a temporary folder and go through Load,
// which turns a thrown Failure into text, so that values, rows and error can be compared together.
// The lines before a bad one stay loaded, so a failed load is compared as well. Tests for Windows
// add file sharing and a full descriptor table, and the last test feeds in generated bytes.
struct Loaded {
    std::vector<Frequency> values;
    std::vector<std::string> rows;
    std::string error;  // empty when the load succeeded
};

// A Failure ends the load but not this function: what the table and the rows hold by then is still
// copied out. Any other exception passes through and fails the test.
Loaded Load(const std::string& path) {
    CrystalTable table;
    LineStore rows;
    Loaded loaded;
    try {
        LoadCrystalList(path, table, rows);
    } catch (const Failure& failure) {
        loaded.error = failure.what();
    }
    // Only the first CrystalCount entries belong to the list, so the rest of the array is left
    // out.
    loaded.values.assign(table.CrystalFreq.begin(), table.CrystalFreq.begin() + table.CrystalCount);
    for (std::size_t i = 0; i < rows.Count(); ++i)
        loaded.rows.emplace_back(rows.Line(i));
    return loaded;
}

// The folder object outlives the call to Load, so the file is there for the whole read.
Loaded LoadBytes(const std::string& bytes) {
    TemporaryDirectory dir;
    WriteBytes(dir / CrystalFileName, bytes);
    return Load((dir / CrystalFileName).string());
}

// The name becomes part of the test's name, so it must be unique and hold only letters and digits.
// The bytes are a std::string because they may contain a NUL.
struct ReadingCase {
    const char* name;
    std::string bytes;
    std::vector<Frequency> values;
    std::vector<std::string> rows;
    std::string error;
};

class ReadingRules : public testing::TestWithParam<ReadingCase> {};

TEST_P(ReadingRules, LoadsTheTableAndTheRows) {
    const ReadingCase& c = GetParam();
    const Loaded loaded = LoadBytes(c.bytes);
    EXPECT_EQ(loaded.values, c.values);
    EXPECT_EQ(loaded.rows, c.rows);
    EXPECT_EQ(loaded.error, c.error);
}

// Begins with the closing quote: a case adds the opening quote and the quoted text, so "'2 " gives
// '2 ' is not a valid integer value.
const std::string kBad = "' is not a valid integer value";

// LF ends a line and a CR is dropped wherever it stands, so 12 CR 34 CR reads as 1234. A 0x1A ends
// the list only at the start of a line; later in a line it is text and spoils the number. A dollar
// sign marks hexadecimal, so $1F is 31. Leading blanks are accepted, trailing ones are not. The
// quoted byte order mark shows that a message takes the file's bytes as code page 1251 and gives
// them in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadingRules,
    testing::Values(
        ReadingCase{
            "CrLf", "1000\r\n1490\r\n2000\r\n", {1000, 1490, 2000}, {"1000", "1490", "2000"}, ""},
        ReadingCase{
            "LfOnly", "1000\n1490\n2000\n", {1000, 1490, 2000}, {"1000", "1490", "2000"}, ""},
        ReadingCase{"NoFinalBreak", "1000\r\n1490", {1000, 1490}, {"1000", "1490"}, ""},
        ReadingCase{"Empty", "", {}, {}, ""},
        ReadingCase{"RowsKeepTheirText",
                    " 12345\n$1F\n007\n",
                    {12345, 31, 7},
                    {" 12345", "$1F", "007"},
                    ""},
        ReadingCase{"CrAloneJoinsLines", "12\r34\r", {1234}, {"1234"}, ""},
        ReadingCase{"CrAloneOverflows", "465000\r455000\r", {}, {}, "'465000455000" + kBad},
        ReadingCase{"CrInsideALine", "1\r2\r\n", {12}, {"12"}, ""},
        ReadingCase{"CtrlZEndsTheList",
                    "1\r\n2\r\n\x1A"
                    "garbage\r\n",
                    {1, 2},
                    {"1", "2"},
                    ""},
        ReadingCase{"CtrlZFirstByte",
                    "\x1A"
                    "1\r\n",
                    {},
                    {},
                    ""},
        ReadingCase{"CtrlZInsideALine", "1\r\n2\x1A\r\n", {1}, {"1"}, "'2\x1A" + kBad},
        ReadingCase{"NulEndsTheLineText", "12\0ab\r\n34\r\n"s, {12, 34}, {"12", "34"}, ""},
        ReadingCase{"BlankLastLine", "1\r\n2\r\n\r\n", {1, 2}, {"1", "2"}, "'" + kBad},
        ReadingCase{"TrailingBlank", "1\r\n2 \r\n3\r\n", {1}, {"1"}, "'2 " + kBad},
        ReadingCase{"ThirdOfFiveBad", "1\n2\nthree\n4\n5\n", {1, 2}, {"1", "2"}, "'three" + kBad},
        ReadingCase{"ByteOrderMark",
                    "\xEF\xBB\xBF"
                    "1\r\n",
                    {},
                    {},
                    "'\xD0\xBF\xC2\xBB\xD1\x97"
                    "1" +
                        kBad},
        ReadingCase{
            "OddValuesStayAsGiven", "0\n-5\n7\n7\n", {0, -5, 7, 7}, {"0", "-5", "7", "7"}, ""}),
    [](const testing::TestParamInfo<ReadingCase>& info) { return std::string(info.param.name); });

// Counting from 1000001 gives lines of 9 bytes each, so 301 lines take 2,709 bytes and only the
// limit on lines can act, not the one on size.
std::string Lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += std::to_string(1000000 + i) + "\r\n";
    return text;
}

TEST(LoadCrystalList, TakesExactly300Lines) {
    const Loaded full = LoadBytes(Lines(300));
    EXPECT_EQ(full.error, "");
    ASSERT_EQ(full.values.size(), 300u);
    EXPECT_EQ(full.values.back(), 1000300);

    // The 301st line is refused, but the 300 before it stay loaded.
    const Loaded over = LoadBytes(Lines(301));
    EXPECT_EQ(over.error, "The crystal list holds more than 300 lines");
    EXPECT_EQ(over.values.size(), 300u);
    EXPECT_EQ(over.rows.size(), 300u);
    // A 0x1A after the 300th line ends the list instead.
    EXPECT_EQ(LoadBytes(Lines(300) + "\x1A"
                                     "1\r\n")
                  .error,
              "");
}

// 64 KiB (65,536 bytes) before the list's end are read; one byte more is
// refused, whether the list ends at the end of the file or at 0x1A.
TEST(LoadCrystalList, ReadsExactly64KiB) {
    const Loaded atTheBound = LoadBytes(test::CrystalListOfSize(65536));
    EXPECT_EQ(atTheBound.error, "");
    EXPECT_EQ(atTheBound.values.size(), 300u);
    // The file is 65,537 bytes long here, but the closing 0x1A does not count towards the bound.
    EXPECT_EQ(LoadBytes(test::CrystalListOfSize(65536) + "\x1A").error, "");
    for (const std::string& over :
         {test::CrystalListOfSize(65537), test::CrystalListOfSize(65537) + "\x1A"}) {
        const Loaded loaded = LoadBytes(over);
        EXPECT_EQ(loaded.error, "The crystal list is larger than 64 KiB");
        // The load fails before the 300th line is stored, so one value fewer remains than at the
        // bound.
        EXPECT_EQ(loaded.values.size(), 299u);
    }
}

TEST(LoadCrystalList, ReadsLinesAcrossBlocks) {
    // Long lines straddle the reader's blocks, with a CR LF split between two.
    std::string padded(20000, ' ');
    // The CR lands at offset 19,999 and its LF at 20,000. The expected row is the 19,999
    // characters before the CR, leading blanks included.
    padded.replace(padded.size() - 3, 3, "12\r");
    // The 40,000 leading zeros must not count as an overflow. Both lines together take 60,004
    // bytes, which is still under the 64 KiB bound.
    const std::string bytes = padded + "\n" + std::string(40000, '0') + "34\n";
    const Loaded loaded = LoadBytes(bytes);
    EXPECT_EQ(loaded.error, "");
    EXPECT_EQ(loaded.values, (std::vector<Frequency>{12, 34}));
    ASSERT_EQ(loaded.rows.size(), 2u);
    EXPECT_EQ(loaded.rows[0], padded.substr(0, padded.size() - 1));
    EXPECT_EQ(loaded.rows[1], std::string(40000, '0') + "34");
}

TEST(LoadCrystalList, QuotesARunawayLineShortly) {
    // The file stays below 64 KiB, so the message is about the number and not the size. It quotes
    // the first 256 characters and marks the cut with three dots.
    const Loaded loaded = LoadBytes("1\n" + std::string(60000, 'x') + "\n");
    EXPECT_EQ(loaded.error, "'" + std::string(256, 'x') + "..." + kBad);
    EXPECT_EQ(loaded.values, std::vector<Frequency>{1});
}

TEST(LoadCrystalList, ReportsFilesItCannotOpen) {
    TemporaryDirectory dir;
    const Loaded missing = Load((dir / CrystalFileName).string());
    EXPECT_EQ(missing.error, "File not found");
    EXPECT_TRUE(missing.values.empty() && missing.rows.empty());

    // A plain file stands where the path needs a folder, which is reported differently from a
    // missing file.
    WriteBytes(dir / "plain", "1\n");
    EXPECT_EQ(Load((dir / "plain" / CrystalFileName).string()).error, "Invalid filename");
    // The path names the folder itself, which cannot be read as a list.
    EXPECT_EQ(Load(dir.Path().string()).error, "File access denied");
}

#if defined(_WIN32)

TEST(LoadCrystalList, ReportsAFileThatAnotherProgramHoldsShut) {
    TemporaryDirectory dir;
    WriteBytes(dir / CrystalFileName, "1\n");
    // A share mode of 0 makes Windows refuse every other open with error 32 until this handle is
    // closed.
    HANDLE held = CreateFileW((dir / CrystalFileName).c_str(), GENERIC_READ, 0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Load((dir / CrystalFileName).string()).error, "I/O error 32");
    CloseHandle(held);
    EXPECT_EQ(Load((dir / CrystalFileName).string()).error, "");
}

// While the list is open, other programs may read it but not write it.
TEST(OpenCrystalList, SharesTheFileForReadingOnly) {
    TemporaryDirectory dir;
    WriteBytes(dir / CrystalFileName, "1\n");
    InputFile list =
        OpenCrystalList((dir / CrystalFileName).string(), InputFile::Kind::RegularFile);
    // Tries to open the list as another program would. It shares both reading and writing itself,
    // so a refusal comes from the share mode of the list and not from this call.
    const auto openable = [&](DWORD access) {
        HANDLE other =
            CreateFileW((dir / CrystalFileName).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (other == INVALID_HANDLE_VALUE)
            return false;
        CloseHandle(other);
        return true;
    };
    EXPECT_TRUE(openable(GENERIC_READ));
    EXPECT_FALSE(openable(GENERIC_WRITE));
    list.Close();
    EXPECT_TRUE(openable(GENERIC_WRITE));
}

TEST(LoadCrystalList, ReportsTheRuntimesFullDescriptorTable) {
    TemporaryDirectory dir;
    WriteBytes(dir / CrystalFileName, "1\n");
    std::vector<int> descriptors;
    // Opens the null device until the C runtime has no descriptor left, so that the load itself
    // meets the full table.
    for (int descriptor; (descriptor = _open("NUL", _O_RDONLY)) != -1;)
        descriptors.push_back(descriptor);
    const Loaded loaded = Load((dir / CrystalFileName).string());
    // Closed before the check, so that the report and the later tests have descriptors again.
    for (int descriptor : descriptors)
        _close(descriptor);
    EXPECT_EQ(loaded.error, "Too many open files");
}

#endif

// Unlike a bad line, which leaves the lines before it, a failed open must leave the caller's
// earlier table as it was.
TEST(LoadCrystalList, KeepsTheTableWhenTheFileCannotBeOpened) {
    TemporaryDirectory dir;
    CrystalTable table;
    table.CrystalFreq[0] = 5;
    table.CrystalCount = 1;
    LineStore rows;
    EXPECT_THROW(LoadCrystalList((dir / "none").string(), table, rows), InOutError);
    EXPECT_EQ(table.CrystalCount, 1);
    EXPECT_EQ(rows.Count(), 0u);
}

TEST(InOutErrorMessage, MapsSystemErrorCodes) {
    struct Case {
        int code;
        std::string message;
    };
#if defined(_WIN32)
    // Codes without a wording of their own fall back to the number, as 32 and 1392 do.
    const Case cases[] = {{2, "File not found"},      {3, "Invalid filename"},
                          {4, "Too many open files"}, {5, "File access denied"},
                          {32, "I/O error 32"},       {1392, "I/O error 1392"}};
#else
    // The number behind EIO depends on the system, so the expected text is built from the
    // constant. EPERM and EACCES share one message.
    const Case cases[] = {
        {ENOENT, "File not found"},      {ENOTDIR, "Invalid filename"},
        {EMFILE, "Too many open files"}, {EACCES, "File access denied"},
        {EPERM, "File access denied"},   {EIO, "I/O error " + std::to_string(EIO)}};
#endif
    for (const Case& c : cases)
        EXPECT_EQ(InOutErrorMessage(c.code), c.message) << c.code;
}

}  // namespace
}  // namespace tampel

namespace tampel {
namespace {

// Any bytes give a table or a message, never a crash; the table and the rows
// always agree.
TEST(LoadCrystalList, TakesAnyBytes) {
    // The fixed seed gives the same 1500 files in every run, so a failing round can be repeated.
    std::mt19937 random(1998);
    // The count of 20 must match the characters in the literal. The NUL is appended on its own as
    // the 21st.
    const std::string alphabet =
        std::string("0123456789 +-$xX\r\n\x1A\xC3", 20) + std::string(1, '\0');
    TemporaryDirectory dir;
    for (int round = 0; round < 1500; ++round) {
        std::string bytes(random() % 80, ' ');
        for (char& c : bytes) {
            // About one byte in eight may be anything; the others come from the alphabet, so that
            // many lines are numbers or nearly so.
            c = random() % 8 == 0 ? static_cast<char>(random() % 256)
                                  : alphabet[random() % alphabet.size()];
        }
        WriteBytes(dir / CrystalFileName, bytes);
        const Loaded loaded = Load((dir / CrystalFileName).string());
        // Checked first, because the loop below uses one index for both lists.
        ASSERT_EQ(loaded.values.size(), loaded.rows.size()) << round;
        for (std::size_t i = 0; i < loaded.rows.size(); ++i) {
            // A row keeps the text as it was read, so parsing it again must give the stored value.
            ASSERT_EQ(ParseInteger(loaded.rows[i]), loaded.values[i]);
        }
    }
}

}  // namespace
}  // namespace tampel
