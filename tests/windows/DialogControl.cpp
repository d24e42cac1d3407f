// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// For the checks that drive the program's real dialogs under Wine, where a
// dialog's controls are no windows of the X display: whether a control of a
// dialog on screen is enabled.
//   tampel_dialog_control ID   prints "enabled" or "disabled" and the text of
//                              the control with that ID in the first visible
//                              dialog, of any program, that holds one; exits
//                              1 when none does.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string_view>

namespace {

struct Search {
    int id;
    HWND control = nullptr;
};

BOOL CALLBACK FindAmongChildren(HWND window, LPARAM found) {
    auto& search = *reinterpret_cast<Search*>(found);
    if (GetDlgCtrlID(window) != search.id)
        return TRUE;
    search.control = window;
    return FALSE;
}

BOOL CALLBACK FindInDialog(HWND window, LPARAM found) {
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (!IsWindowVisible(window) || std::wstring_view(className) != L"#32770")
        return TRUE;
    EnumChildWindows(window, FindAmongChildren, found);
    return reinterpret_cast<Search*>(found)->control == nullptr;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fputs("usage: tampel_dialog_control ID\n", stderr);
        return 2;
    }
    Search search{static_cast<int>(std::wcstol(argv[1], nullptr, 10))};
    EnumWindows(FindInDialog, reinterpret_cast<LPARAM>(&search));
    if (search.control == nullptr)
        return 1;
    char text[256] = {};
    GetWindowTextA(search.control, text, sizeof text);
    std::printf("%s %s\n", IsWindowEnabled(search.control) ? "enabled" : "disabled", text);
    return 0;
}
