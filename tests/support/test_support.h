#pragma once
// Helpers shared by the tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace hydrales::test {

/// A fresh folder under the system temporary folder, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

/// Writes bytes to a file (creating folders), for fixtures made inside a test.
void write_bytes(const std::filesystem::path& p, const std::string& bytes);
/// Reads a whole file as bytes.
std::string read_bytes(const std::filesystem::path& p);
/// The folder of the checked-in test fixtures (tests/data).
std::filesystem::path data_dir();

/// Checks |actual − expected| ≤ rel·|expected| (or ≤ rel when expected is 0).
::testing::AssertionResult near_rel(double actual, double expected, double rel);

}  // namespace hydrales::test
