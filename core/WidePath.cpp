/*
 * Converts text for Windows calls in two passes: the first measures the result, the second fills a
 * string of that size.
 */
#include "WidePath.h"

#include <windows.h>

namespace tampel {

std::wstring WidePath(const std::string& utf8) {
    // The explicit length keeps a terminator out of the count; an empty path gives 0 and so an
    // empty string.
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

}  // namespace tampel
