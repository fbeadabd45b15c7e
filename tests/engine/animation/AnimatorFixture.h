#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/Content.h"

// Points the asset root at a fresh temporary folder for animator controllers written by
// the test, and restores the real one afterwards.
class AnimatorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = sw::Content::AssetRoot();
        root_ = std::filesystem::temp_directory_path() /
                ("sw_animator_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "animators");
        sw::Content::SetAssetRoot(root_);
    }
    void TearDown() override {
        sw::Content::SetAssetRoot(previous_);
        std::filesystem::remove_all(root_);
    }
    void WriteController(const std::string& name, const std::string& json) {
        std::filesystem::create_directories((root_ / "animators" / name).parent_path());
        std::ofstream(root_ / "animators" / (name + ".json")) << json;
        sw::Content::ClearCaches();
    }

    std::filesystem::path previous_;
    std::filesystem::path root_;
};
