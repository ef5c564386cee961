#include "platform/install_layout.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/game_run.h"

namespace talvara::testing {
namespace {

struct LayoutCase {
    const char* Name;
    const char* ProgramFolder;   // relative to a fresh temporary root
    const char* ExistingFolder;  // made beforehand, or nullptr
    const char* Override;        // TALVARA_DATA_DIR, or nullptr when unset
    const char* DataFolder;      // expected; "=" stands for the override as given
    const char* CompanionFolder;
};

class InstallLayoutCases : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(InstallLayoutCases, FindsDataAndCompanions) {
    const LayoutCase& c = GetParam();
    TempDir root;
    if (c.ExistingFolder) std::filesystem::create_directories(root.File(c.ExistingFolder));
    const platform::InstallLayout layout =
        platform::FindInstallLayout(root.File(c.ProgramFolder), c.Override);
    EXPECT_EQ(layout.DataFolder, std::string(c.DataFolder) == "=" ? c.Override : root.File(c.DataFolder));
    EXPECT_EQ(layout.CompanionFolder, root.File(c.CompanionFolder));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, InstallLayoutCases,
    ::testing::Values(
        // The build folder: everything beside the program.
        LayoutCase{"BuildFolder", "build/game", nullptr, nullptr, "build/game", "build/game"},
        // Installed under any prefix, or unpacked into a temporary root.
        LayoutCase{"Installed", "usr/games", "usr/share/games/talvara", nullptr, "usr/share/games/talvara",
                   "usr/lib/games/talvara"},
        LayoutCase{"InstalledOverridden", "usr/games", "usr/share/games/talvara", "/srv/talvara", "=",
                   "usr/lib/games/talvara"},
        LayoutCase{"BuildFolderOverridden", "build/game", nullptr, "/srv/talvara", "=", "build/game"},
        LayoutCase{"EmptyOverrideIsUnset", "usr/games", "usr/share/games/talvara", "",
                   "usr/share/games/talvara", "usr/lib/games/talvara"},
        // A folder called games holding a copy of the build, with no installed data beside it.
        LayoutCase{"GamesFolderWithoutData", "home/games", nullptr, nullptr, "home/games", "home/games"},
        // Installed data beside a folder that is not games/ belongs to some other program.
        LayoutCase{"DataBesideAnotherFolder", "opt/bin", "opt/share/games/talvara", nullptr, "opt/bin",
                   "opt/bin"}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace talvara::testing
