/*
 * Reads a list file into memory up to a byte limit, and turns such bytes either into one text with
 * uniform CR LF breaks or into rows handed to a LineSink. Both conversions cut their input at the
 * first NUL through BeforeNul and count a CR LF pair as one break. The reader does no cutting, so
 * the bytes it returns may still hold NULs.
 */
#include "ListText.h"

#include <algorithm>

#include "Failure.h"
#include "InputFile.h"

namespace tampel {
namespace {

std::string_view BeforeNul(std::string_view bytes) {
    return bytes.substr(0, std::min(bytes.size(), bytes.find('\0')));
}

}  // namespace

std::string ReadListFile(const std::string& fileName, std::size_t maxBytes) {
    InputFile file;
    if (file.Open(fileName, InputFile::Kind::RegularFile) != 0)
        throw FileStreamError("Cannot open file " + fileName);
    std::string bytes(maxBytes, '\0');
    std::size_t length = 0;
    int errorCode = 0;
    // A read may return fewer bytes than asked for, so reading goes on until the limit or a count
    // of 0.
    while (length < maxBytes) {
        const long count = file.Read(bytes.data() + length, maxBytes - length, errorCode);
        if (count < 0)
            throw StreamReadError();
        if (count == 0)
            break;
        length += static_cast<std::size_t>(count);
    }
    bytes.resize(length);
    return bytes;
}

std::string NormaliseLineBreaks(std::string_view bytes) {
    bytes = BeforeNul(bytes);
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 8);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            text += "\r\n";
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            text += c;
        }
    }
    return text;
}

void SplitRows(std::string_view bytes, LineSink& rows) {
    bytes = BeforeNul(bytes);
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = std::min(bytes.size(), bytes.find_first_of("\r\n", start));
        rows.AddLine(bytes.substr(start, end - start));
        start = end;
        // Takes at most one CR and then one LF, so "a\r\n\nb" gives the rows "a", "" and "b".
        if (start < bytes.size() && bytes[start] == '\r')
            ++start;
        if (start < bytes.size() && bytes[start] == '\n')
            ++start;
    }
}

}  // namespace tampel
