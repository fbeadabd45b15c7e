#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/AssetFolder.h"

// An asset root of the test's own for the animator controllers it writes.
class AnimatorFixture : public ::testing::Test {
protected:
    void WriteController(const std::string& name, const std::string& json) {
        assets_.Write("animators/" + name + ".json", json);
    }

    sw::test::AssetFolder assets_;
};
