// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// The crystal list loader on any bytes, streamed from a pipe as tampel-find
// reads a list: it reads no more than one byte past the 64 KiB bound, keeps
// at most 300 crystals, and ends exactly where the list's rules say, with the
// lines before it loaded and, for a line that is no number, a message that
// quotes that very line. The bound and the count are written out here, not
// taken from the program. An input that begins with CR stands for a list
// that begins with 65,280 more CRs (which a line drops), 256 bytes short of
// the bound, so that a small input reaches the bound too.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Cp1251.h"
#include "CrystalList.h"
#include "Expect.h"
#include "Failure.h"
#include "IntegerText.h"

namespace {

using tampel::fuzz::Expect;

constexpr char kEndOfList = 0x1A;
// The list's bound: more bytes before its end are refused.
constexpr std::size_t kByteBound = 65536;
constexpr std::size_t kMostCrystals = 300;

// What loading the bytes gives: the lines' texts as the rows show them, their
// values, and the message of the failure that ends the list, if any.
struct Load {
    std::vector<std::string> rows;
    std::vector<tampel::Frequency> values;
    std::string message;
};

// The conversion message for a line's text without its CRs.
std::string Refusal(std::string_view line) {
    line = line.substr(0, line.find('\0'));
    return "'" + tampel::Cp1251ToUtf8(line.substr(0, 256)) + (line.size() > 256 ? "..." : "") +
           "' is not a valid integer value";
}

// The list's rules, read off the bytes: lines end at LF, CRs are dropped, a
// line's text ends at its NUL, 0x1A first on a line ends the list, a line
// may not reach past the 64 KiB bound, a 301st line is refused.
Load Expected(std::string_view bytes) {
    Load load;
    std::size_t at = 0;
    while (at < bytes.size() && bytes[at] != kEndOfList) {
        if (load.rows.size() == kMostCrystals) {
            load.message = "The crystal list holds more than 300 lines";
            return load;
        }
        std::string line;
        for (; at < bytes.size(); ++at) {
            if (at == kByteBound) {
                load.message = "The crystal list is larger than 64 KiB";
                return load;
            }
            if (bytes[at] == '\n') {
                ++at;
                break;
            }
            if (bytes[at] != '\r')
                line += bytes[at];
        }
        try {
            load.values.push_back(tampel::ParseInteger(line));
        } catch (const tampel::ConversionError&) {
            load.message = Refusal(line);
            return load;
        }
        load.rows.push_back(line.substr(0, line.find('\0')));
    }
    return load;
}

struct KeptRows final : tampel::LineSink {
    std::vector<std::string> lines;
    void AddLine(std::string_view line) override { lines.emplace_back(line); }
};

// A pipe that holds the whole input, its writing end closed once the reader
// has opened it, so that the reader meets the end of the data after the last
// byte.
class FilledPipe {
public:
    explicit FilledPipe(std::string_view bytes) {
        Expect(pipe2(ends_, O_CLOEXEC) == 0, "a pipe opens");
        // A pipe holds 64 KiB unless told otherwise; the padded input is a
        // little more.
        if (bytes.size() > 65536) {
            Expect(fcntl(ends_[1], F_SETPIPE_SZ, static_cast<int>(bytes.size())) >=
                       static_cast<int>(bytes.size()),
                   "the pipe holds the input");
        }
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t count = write(ends_[1], bytes.data() + done, bytes.size() - done);
            Expect(count > 0, "the input goes into the pipe");
            done += static_cast<std::size_t>(count);
        }
    }
    ~FilledPipe() {
        close(ends_[0]);
        if (ends_[1] >= 0)
            close(ends_[1]);
    }
    FilledPipe(const FilledPipe&) = delete;
    FilledPipe& operator=(const FilledPipe&) = delete;

    // The path through which a reader opens the pipe as a file.
    std::string Path() const { return "/proc/self/fd/" + std::to_string(ends_[0]); }
    void CloseWriter() {
        close(ends_[1]);
        ends_[1] = -1;
    }
    // The bytes the reader has not taken.
    std::size_t Left() const {
        int left = 0;
        Expect(ioctl(ends_[0], FIONREAD, &left) == 0, "the pipe says what it holds");
        return static_cast<std::size_t>(left);
    }

private:
    int ends_[2] = {-1, -1};
};

// The CRs that an input's leading CR brings before it.
constexpr std::size_t kCrsBeforeBound = kByteBound - 256;

void ExpectLoadsByItsRules(std::string_view bytes) {
    FilledPipe pipe(bytes);
    tampel::InputFile file = tampel::OpenCrystalList(pipe.Path(), tampel::InputFile::Kind::AnyFile);
    pipe.CloseWriter();

    tampel::CrystalTable table;
    KeptRows rows;
    Load loaded;
    try {
        tampel::LoadCrystalList(file, table, rows);
    } catch (const tampel::Failure& failure) {
        loaded.message = failure.what();
    }
    loaded.rows = rows.lines;

    Expect(bytes.size() - pipe.Left() <= kByteBound + 1,
           "no more than one byte past the bound is read");
    Expect(table.CrystalCount >= 0 && static_cast<std::size_t>(table.CrystalCount) <= kMostCrystals,
           "at most 300 crystals");
    Expect(rows.lines.size() == static_cast<std::size_t>(table.CrystalCount),
           "a row for each crystal");
    const Load expected = Expected(bytes);
    Expect(loaded.message == expected.message, "the list ends with the message its rules give");
    Expect(loaded.rows == expected.rows, "the rows are the lines' texts");
    Expect(std::equal(expected.values.begin(), expected.values.end(), table.CrystalFreq.begin()),
           "each crystal is its line's value");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view bytes = tampel::fuzz::AsText(data, size);
    if (bytes.starts_with('\r'))
        ExpectLoadsByItsRules(std::string(kCrsBeforeBound, '\r').append(bytes));
    else
        ExpectLoadsByItsRules(bytes);
    return 0;
}
