/*
 * Checks how the data folder is chosen: the command line comes first, then the program's own
 * environment variable, XDG_DATA_HOME and HOME. Resolve is tested as a table over given sources,
 * Current against the real process environment and the stored command-line value.
 */
#include "engine/platform/DataDirectory.h"

#include <gtest/gtest.h>

#include "support/ScopedEnv.h"

namespace sw {
namespace {

using test::ScopedEnv;

// Option and environment folders are used as given, while XDG and home get subfolders added. With
// no source the result is empty.
TEST(DataDirectory, FirstSetSourceWins) {
    struct Case {
        const char* name;
        DataDirectory::Sources sources;
        std::filesystem::path expected;
    } cases[] = {
        {"option over all", {"/opt/dir", "/env/dir", "/xdg", "/home/u"}, "/opt/dir"},
        {"environment over XDG", {"", "/env/dir", "/xdg", "/home/u"}, "/env/dir"},
        {"XDG data home", {"", "", "/xdg", "/home/u"}, "/xdg/stackwich"},
        {"relative XDG is ignored", {"", "", "xdg", "/home/u"}, "/home/u/.local/share/stackwich"},
        {"home fallback", {"", "", "", "/home/u"}, "/home/u/.local/share/stackwich"},
        {"relative option kept", {"saves", "", "", "/home/u"}, "saves"},
        {"nothing known", {"", "", "", ""}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(DataDirectory::Resolve(c.sources), c.expected) << c.name;
}

TEST(DataDirectory, CurrentReadsTheOptionAndTheEnvironment) {
    ScopedEnv home("HOME", "/home/player");
    ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
    // Unset, so a value in the tester's own environment cannot win.
    ScopedEnv env(DataDirectory::kEnvVar, std::nullopt);
    DataDirectory::SetCommandLineValue("");
    EXPECT_EQ(DataDirectory::Current(), "/data/xdg/stackwich");
    {
        ScopedEnv noXdg("XDG_DATA_HOME", std::nullopt);
        EXPECT_EQ(DataDirectory::Current(), "/home/player/.local/share/stackwich");
    }
    {
        ScopedEnv set(DataDirectory::kEnvVar, "/env/data");
        EXPECT_EQ(DataDirectory::Current(), "/env/data");
        DataDirectory::SetCommandLineValue("/cli/data");
        EXPECT_EQ(DataDirectory::Current(), "/cli/data");
        // Resolve keeps a relative option as it is; Current makes it absolute.
        DataDirectory::SetCommandLineValue("relative/dir");
        EXPECT_EQ(DataDirectory::Current(), std::filesystem::current_path() / "relative/dir");
        // The value outlives this test, so it is cleared for whatever runs next.
        DataDirectory::SetCommandLineValue("");
    }
}

}  // namespace
}  // namespace sw
