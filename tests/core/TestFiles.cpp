// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "TestFiles.h"

#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>

namespace tampel::test {

// Two random numbers in the name make a clash unlikely between test programs that run at the same
// time.
TemporaryDirectory::TemporaryDirectory() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("tampel-test-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path_);
}

// Gives the owner's rights back first, since a folder that a test made read-only could not be
// emptied. The error codes keep the destructor from throwing.
TemporaryDirectory::~TemporaryDirectory() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    // An empty file sets the fail bit on text, as nothing is inserted, but str() still returns the
    // empty string.
    text << in.rdbuf();
    return text.str();
}

// The set does the sorting, as directory_iterator gives no fixed order.
std::string Listing(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    std::string listing;
    for (const std::string& name : names)
        listing += (listing.empty() ? "" : " ") + name;
    return listing;
}

std::string Fixture(std::string_view name) {
    return ReadBytes(std::filesystem::path(TAMPEL_FIXTURES) / name);
}

std::string CrystalListOfSize(std::size_t size) {
    std::string text;
    for (int i = 0; i < 299; ++i)
        text += "1000000\r\n";
    // The 299 lines take 2,691 bytes and the ending 3, so 2,700 leaves 6 blanks. A size below
    // 2,694 would wrap the unsigned subtraction.
    text += std::string(size - text.size() - 3, ' ') + "7\r\n";
    return text;
}

}  // namespace tampel::test
