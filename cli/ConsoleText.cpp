// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "ConsoleText.h"

#include <algorithm>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>

#include "WidePath.h"
#endif

#include "Cp1251.h"
#include "Failure.h"

namespace tampel {
namespace {

// How many of the last bytes of utf8 begin a character that goes on past
// its end.
std::size_t UnfinishedTail(std::string_view utf8) {
    for (std::size_t back = 1; back <= std::min<std::size_t>(3, utf8.size()); ++back) {
        const auto byte = static_cast<unsigned char>(utf8[utf8.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue;  // a continuation byte: the lead stands further back
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

}  // namespace

std::optional<ConsoleText> ConsoleText::Of(std::FILE* stream) {
#if defined(_WIN32)
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode;
    if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode))
        return ConsoleText(handle);
#else
    (void)stream;
#endif
    return std::nullopt;
}

void ConsoleText::Write(std::string_view bytes, TextEncoding encoding) {
    if (encoding == TextEncoding::Windows1251) {
        Show(Cp1251ToUtf8(bytes));
        return;
    }
    std::string text = std::move(heldBack_);
    text.append(bytes);
    const std::size_t tail = UnfinishedTail(text);
    heldBack_.assign(text, text.size() - tail, tail);
    text.resize(text.size() - tail);
    Show(text);
}

void ConsoleText::Finish() {
    const std::string last = std::move(heldBack_);
    heldBack_.clear();
    Show(last);
}

void ConsoleText::Show(std::string_view utf8) {
#if defined(_WIN32)
    const std::wstring wide = WidePath(std::string(utf8));
    // A console takes a long text in parts; each call is kept short, as
    // older consoles fail one of 64 KiB.
    constexpr std::size_t kPart = 8192;
    for (std::size_t at = 0; at < wide.size();) {
        DWORD written = 0;
        const auto part = static_cast<DWORD>(std::min(kPart, wide.size() - at));
        if (!WriteConsoleW(handle_, wide.data() + at, part, &written, nullptr) || written == 0)
            throw StreamWriteError();
        at += written;
    }
#else
    (void)utf8;
#endif
}

bool WriteText(std::FILE* stream, std::string_view utf8) {
    if (auto console = ConsoleText::Of(stream)) {
        try {
            console->Write(utf8, TextEncoding::Utf8);
            console->Finish();
        } catch (const FileStreamError&) {
            return false;
        }
        return true;
    }
    return std::fwrite(utf8.data(), 1, utf8.size(), stream) == utf8.size();
}

}  // namespace tampel
