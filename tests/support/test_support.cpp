/*
 * Gives the tests a temporary folder that deletes itself, whole-file byte reading and writing, the
 * fixture folder, and a relative comparison of doubles.
 */
#include "support/test_support.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>

namespace hydrales::test {

TempDir::TempDir() {
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    // create_directory returns false when the name already exists, so the loop draws new random
    // names until a folder is really created.
    for (;;) {
        path_ = base / ("hydrales-test-" + std::to_string(rd()));
        if (std::filesystem::create_directory(path_)) break;
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

void write_bytes(const std::filesystem::path& p, const std::string& bytes) {
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

std::string read_bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::filesystem::path data_dir() {
    return std::filesystem::path(HYDRALES_TEST_DATA_DIR);
}

::testing::AssertionResult near_rel(double actual, double expected, double rel) {
    // With expected 200 and rel 0.01 the tolerance is 2; with expected 0 it becomes the absolute
    // 0.01.
    const double tol = expected == 0 ? rel : std::abs(expected) * rel;
    if (std::abs(actual - expected) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "actual " << actual << " differs from expected "
                                         << expected << " by more than " << rel << " (relative)";
}

}  // namespace hydrales::test
