// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

// The programs' version resource and manifest, read as Windows reads them:
// the version with the version API, the manifest from the program's
// resources.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Version.h"

namespace {

// One row of the test table: `name` labels the test instance, `path` is the file whose resources
// are read, and `description` is the exact FileDescription expected there.
struct Program {
    const char* name;
    const wchar_t* path;
    const wchar_t* description;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so a failure
// shows the name and not the struct's raw bytes.
void PrintTo(const Program& program, std::ostream* out) {
    *out << program.name;
}

// Converts char by char without decoding, so it is right only for ASCII such as "1.0".
std::wstring Widened(const char* text) {
    return std::wstring(text, text + std::strlen(text));
}

// The program's version resource, whole.
std::string VersionResource(const wchar_t* path) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
    std::string resource(size, '\0');
    // A size of 0 means the resource could not be found or read; both failures give an empty
    // string, which the test asserts against before it looks anything up.
    if (size == 0 || !GetFileVersionInfoW(path, 0, size, resource.data()))
        return {};
    return resource;
}

// One value of the resource's Russian strings; empty when there is none.
std::wstring VersionString(const std::string& resource, const wchar_t* name) {
    // The key's table name is the language 0419 (Russian) followed by the code page 04B0, which is
    // 1200, Unicode.
    const std::wstring key = std::wstring(L"\\StringFileInfo\\041904B0\\") + name;
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(resource.data(), key.c_str(), &value, &length) || length == 0)
        return {};
    // For a string value the length is in characters and counts the closing null: "1.0" gives 4,
    // and 3 are kept. The check for 0 above keeps the subtraction from wrapping.
    return std::wstring(static_cast<const wchar_t*>(value), length - 1);
}

// The manifest that Windows applies when it starts the program.
std::string Manifest(const wchar_t* path) {
    // Mapped as data, the program's code does not run and its imports are not loaded; only its
    // resources can be reached.
    const HMODULE module =
        LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (module == nullptr)
        return {};
    std::string manifest;
    if (const HRSRC found =
            FindResourceA(module, CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST)) {
        const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
        // The resource has no closing null to rely on, so its size sets the length. The copy must
        // be made before FreeLibrary, which may unmap the bytes.
        manifest.assign(bytes, SizeofResource(module, found));
    }
    FreeLibrary(module);
    return manifest;
}

class ProgramResourcesTest : public testing::TestWithParam<Program> {};

TEST_P(ProgramResourcesTest, NamesTheProductAndItsVersion) {
    const std::string resource = VersionResource(GetParam().path);
    ASSERT_FALSE(resource.empty()) << "no version resource";
    EXPECT_EQ(VersionString(resource, L"ProductName"), L"Тампел");
    EXPECT_EQ(VersionString(resource, L"FileDescription"), GetParam().description);
    EXPECT_EQ(VersionString(resource, L"ProductVersion"), Widened(tampel::kVersion));
    EXPECT_EQ(VersionString(resource, L"FileVersion"), Widened(tampel::kVersion));
    EXPECT_EQ(VersionString(resource, L"LegalCopyright"),
              L"© 2026 The Tampel developers, MIT licence");
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(resource.data(), L"\\", &value, &length));
    // This points into `resource`, which must outlive it.
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    // "1.0" is 1.0.0.0: the major number in the high word.
    const std::wstring version = Widened(tampel::kVersion);
    // High word 1 and low word 0 give "1.0", so the comparison holds only for a version of two
    // parts.
    EXPECT_EQ(std::to_wstring(HIWORD(fixed->dwFileVersionMS)) + L"." +
                  std::to_wstring(LOWORD(fixed->dwFileVersionMS)),
              version);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

TEST_P(ProgramResourcesTest, DeclaresRightsSystemsAndDpiAwareness) {
    const std::string manifest = Manifest(GetParam().path);
    ASSERT_FALSE(manifest.empty()) << "no manifest";
    EXPECT_NE(manifest.find(R"(<requestedExecutionLevel level="asInvoker" uiAccess="false"/>)"),
              std::string::npos);
    // Windows 10 and 11.
    EXPECT_NE(manifest.find(R"(<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>)"),
              std::string::npos);
    // The match starts at the tag's closing bracket, so attributes such as a namespace don't
    // matter, but the value must be PerMonitorV2 alone.
    EXPECT_NE(manifest.find(">PerMonitorV2</dpiAwareness>"), std::string::npos);
    EXPECT_NE(manifest.find(">true/pm</dpiAware>"), std::string::npos);
    // The process keeps the system's ANSI code page.
    EXPECT_EQ(manifest.find("activeCodePage"), std::string::npos);
}

// The lambda's names end each test's name, as in "NamesTheProductAndItsVersion/tampel_find"; they
// must be unique and without spaces or hyphens.
INSTANTIATE_TEST_SUITE_P(
    Programs, ProgramResourcesTest,
    testing::Values(
#ifdef TAMPEL_PROGRAM
        Program{"Tampel", TAMPEL_PROGRAM, L"Тампел: подбор пар кварцев для AM/FM-радиостанций"},
#endif
        Program{"tampel_find", TAMPEL_FIND,
                L"Тампел в командной строке: подбор пар кварцев для AM/FM-радиостанций"}),
    [](const testing::TestParamInfo<Program>& info) { return std::string(info.param.name); });

}  // namespace
