#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "FlowTestWorld.h"
#include "app/headless/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"

namespace {

class HeadlessCommandLineTest : public FlowTestWorld {
protected:
    ~HeadlessCommandLineTest() override { sw::DataDirectory::SetCommandLineValue(""); }

    std::filesystem::path Dir() const { return storePath().parent_path(); }

    int Run(std::vector<std::string> args) {
        args.insert(args.begin(), "stackwich-headless");
        args.push_back("--data-dir");
        args.push_back((Dir() / "data").string());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        out.str("");
        err.str("");
        return RunHeadless(static_cast<int>(argv.size()), argv.data(), out, err);
    }
    std::ostringstream out, err;
};

TEST_F(HeadlessCommandLineTest, BadValuesAreRefusedWithAPlainMessage) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--frames", "-1"}, "--frames: expected a whole number of 0 or more, got \"-1\""},
        {{"--frames", "99999999999"}, "--frames: expected a whole number of 0 or more"},
        {{"--autoplay", "--levels", "abc"}, "--levels: expected a whole number of 1 or more"},
        {{"--autoplay", "--levels", "0"}, "--levels: expected a whole number of 1 or more"},
        {{"--colour"}, "--colour"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.args), CommandLine::kUsage) << c.message;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        EXPECT_LT(err.str().size(), 200u) << err.str();
    }
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_NE(out.str().find("--levels"), std::string::npos);
}

// Broken content ends a run with its own code and a message that names the file, whether a
// scene is missing from the start, a course fails to load later or a settings asset is
// unreadable (the game plays on without it, the run still says so).
TEST_F(HeadlessCommandLineTest, ContentErrorsEndTheRunWithTheirOwnCode) {
    const struct {
        const char* file;
        const char* text;
        const char* error;
    } cases[] = {
        {"scenes/BuildList.json", "[]", "scenes/BuildList.json: names no scene"},
        {"scenes/Stage02.json", R"({"objects":[1]})", "scenes/Stage02.json: /objects/0"},
        {"settings/StageOrderSetting.json", R"({"OrderList":1e400})",
         "settings/StageOrderSetting.json: /OrderList: line 1, column 14: the number 1e400"},
    };
    for (const bool autoplay : {true, false}) {
        for (const auto& c : cases) {
            const std::string path = (assetRoot() / c.file).string();
            const std::string before = (std::stringstream() << std::ifstream(path).rdbuf()).str();
            WriteAsset(c.file, c.text);
            sw::LogCapture log;
            const int code =
                autoplay ? Run({"--autoplay", "--levels", "1"}) : Run({"--frames", "900"});
            EXPECT_EQ(code, static_cast<int>(HeadlessGame::Result::ContentError))
                << c.file << (autoplay ? " autoplay" : " frames");
            EXPECT_TRUE(log.ContainsSubstring(
                sw::LogLevel::Error,
                std::string("Headless: stopped by a content error (exit 6): ") + c.error))
                << c.file;
            WriteAsset(c.file, before);
        }
    }
}

// A reader that went away (`| head -1`) ends the run with a code of its own instead of a
// SIGPIPE kill, once the first attempt line cannot be written. The real program runs in a
// process of its own: a fork of this one could inherit a lock another thread holds.
TEST_F(HeadlessCommandLineTest, AClosedStandardOutputEndsTheRunWithItsOwnCode) {
    const std::filesystem::path program =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "stackwich-headless";
    ASSERT_TRUE(std::filesystem::exists(program)) << program;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {
        program.string(), "--autoplay", "--levels", "3", "--data-dir", (Dir() / "data").string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ::close(fds[0]);  // the reader is gone before the first line
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    ASSERT_EQ(spawned, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(HeadlessGame::Result::OutputError));
}

}  // namespace
