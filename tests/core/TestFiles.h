// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tampel::test {

// A fresh directory under the system's temporary folder, removed at the end.
class TemporaryDirectory {
public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

void WriteBytes(const std::filesystem::path& path, std::string_view bytes);
std::string ReadBytes(const std::filesystem::path& path);
std::string Fixture(std::string_view name);

// The names in a folder, sorted.
std::string Listing(const std::filesystem::path& folder);

// A valid crystal list of exactly size bytes (at least 2,700): 299 lines of
// 1000000, then a 300th line of blanks and 7, each ended by CR LF.
std::string CrystalListOfSize(std::size_t size);

}  // namespace tampel::test
