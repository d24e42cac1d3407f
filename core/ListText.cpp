#include "ListText.h"

#include <algorithm>

namespace tampel {
namespace {

std::string_view BeforeNul(std::string_view bytes) {
    return bytes.substr(0, std::min(bytes.size(), bytes.find('\0')));
}

}  // namespace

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
        if (start < bytes.size() && bytes[start] == '\r')
            ++start;
        if (start < bytes.size() && bytes[start] == '\n')
            ++start;
    }
}

}  // namespace tampel
