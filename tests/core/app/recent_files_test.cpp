/*
 * Covers the list of five recent paths and two helpers around it. display_path trims, shortens or
 * blanks a path for display, and document_from_arguments picks the document from the command line.
 * RecentFilesTest gives each test a temporary folder, the list file inside it, and make, which
 * creates a real file so that existence checks on the listed paths pass.
 */
#include "core/app/recent_files.h"

#include <gtest/gtest.h>

#include <set>

#include "core/app/user_prompt.h"
#include "core/text/files.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

class RecentFilesTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // dir is declared first, so it is built before list is derived from it.
    std::filesystem::path list = dir / kRecentFilesName;
    std::string make(const std::string& name) {
        test::write_bytes(dir / name, "x");
        return (dir / name).string();
    }
};

TEST_F(RecentFilesTest, LoadKeepsExistingDistinctPathsAndWritesFiveLines) {
    const std::string a = make("a.hyd"), b = make("b.hyd"), c = make("c.hyd");
    const std::string d = make("d.hyd"), e = make("e.hyd"), f = make("f.hyd");
    // Eight CRLF lines: a, a again, a missing file, then b to f. load drops the duplicate and the
    // missing path and keeps the first five that remain, so f is left out and the file is
    // rewritten with five lines.
    test::write_bytes(list, a + "\r\n" + a + "\r\n" + (dir / "gone.hyd").string() + "\r\n" + b +
                                "\r\n" + c + "\r\n" + d + "\r\n" + e + "\r\n" + f + "\r\n");
    RecentFiles r(list);
    r.load();
    EXPECT_EQ(r.entries(), (std::array<std::string, 5>{a, b, c, d, e}));
    EXPECT_EQ(read_cp1252_lines(list).size(), 5u);
}

TEST_F(RecentFilesTest, AddPutsNewPathsFirstAndNeverDoubles) {
    RecentFiles r(list);
    r.load();
    const std::string a = make("a.hyd"), b = make("b.hyd");
    EXPECT_TRUE(r.add(a));
    EXPECT_TRUE(r.add(b));
    // Re-adding a returns false and does not move it, so b, added later, stays at index 0.
    EXPECT_FALSE(r.add(a));  // an already listed file keeps its place
    EXPECT_EQ(r.entry(0), b);
    EXPECT_EQ(r.entry(1), a);
    // Seven more additions overflow the five slots. The checks below require no blank and no
    // repeated entry, with the last one added, f6, at the front.
    for (int i = 0; i < 7; ++i) r.add(make("f" + std::to_string(i) + ".hyd"));
    std::set<std::string> seen;
    for (const auto& e : r.entries()) {
        EXPECT_FALSE(e.empty());
        EXPECT_TRUE(seen.insert(e).second) << e;
    }
    EXPECT_EQ(r.entry(0), (dir / "f6.hyd").string());
}

TEST(DisplayPath, ShortensLongPathsAndHidesMissingFiles) {
    test::TempDir dir;
    const auto p = dir / "some folder" / "analyses 2024.hyd";
    test::write_bytes(p, "x");
    EXPECT_EQ(display_path("  " + p.string() + " ", 1000), p.string());
    // With a limit of 10 the path keeps its first three characters, then "..." and the file name,
    // which stays whole although it is longer than the limit.
    EXPECT_EQ(display_path(p.string(), 10), p.string().substr(0, 3) + ".../analyses 2024.hyd");
    EXPECT_EQ(display_path((dir / "missing.hyd").string(), 1000), "");
    EXPECT_EQ(title_limit(1000, 100, 100), 200u);
    EXPECT_EQ(title_limit(300, 100, 100), 100u);
}

TEST(CommandLineDocument, FirstArgumentWithQuotesAndTheEmptyTableMarker) {
    const char* none[] = {"hydrales"};
    EXPECT_EQ(document_from_arguments(1, none), "");
    // The surrounding quotes and spaces are stripped. A path ending in z_exe.hyd is reduced to
    // that bare name, the marker the test name calls the empty table.
    const char* quoted[] = {"hydrales", "\" /data/my file.hyd \""};
    EXPECT_EQ(document_from_arguments(2, quoted), "/data/my file.hyd");
    const char* marker[] = {"hydrales", "/opt/x/z_exe.hyd"};
    EXPECT_EQ(document_from_arguments(2, marker), "z_exe.hyd");
}

}  // namespace
}  // namespace hydrales
