/*
 * Checks how dataset paths gain the .hyd extension and when opening a file into a filled table
 * asks the user first.
 */
#include "core/exchange/dataset_commands.h"

#include <gtest/gtest.h>

namespace hydrales {
namespace {

// Saving recognises .hyd in any case and otherwise adds it, even after another extension. Opening
// adds it only to a name without an extension, and a dot in a folder name does not count.
// proposed_save_name keeps the part before the first dot and gives nothing for a bare name or for
// .hyd alone.
TEST(DatasetNaming, SaveAndOpenNamesFollowTheExtensionRules) {
    EXPECT_EQ(save_path_with_extension("/data/eaux"), "/data/eaux.hyd");
    EXPECT_EQ(save_path_with_extension("/data/EAUX.HYD"), "/data/EAUX.HYD");
    EXPECT_EQ(save_path_with_extension("/data/eaux.Hyd"), "/data/eaux.Hyd");
    EXPECT_EQ(save_path_with_extension("/data/eaux.txt"), "/data/eaux.txt.hyd");
    EXPECT_EQ(open_path_with_extension("/data.v2/eaux"), "/data.v2/eaux.hyd");
    EXPECT_EQ(open_path_with_extension("/data/eaux.txt"), "/data/eaux.txt");
    EXPECT_EQ(proposed_save_name("eaux.2024.hyd"), "eaux");
    EXPECT_EQ(proposed_save_name("eaux"), "");
    EXPECT_EQ(proposed_save_name(".hyd"), "");
}

TEST(DatasetOpen, ANonEmptyTableAsksExceptForTextFiles) {
    EXPECT_EQ(open_decision(0, "a.hyd"), OpenDecision::Read);
    EXPECT_EQ(open_decision(0, "a.csv"), OpenDecision::Read);
    EXPECT_EQ(open_decision(3, "a.hyd"), OpenDecision::AskReplaceOrAppend);
    EXPECT_EQ(open_decision(3, "mesures.TXT"), OpenDecision::Replace);
    EXPECT_EQ(open_decision(3, "a.csv"), OpenDecision::Replace);
}

}  // namespace
}  // namespace hydrales
