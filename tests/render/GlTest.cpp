/*
 * Checks the engine's GL wrappers against a real context: reading a framebuffer back, writing it
 * as a PNG and building shader programs. The tests draw with plain clears into the run's shared
 * window or into a target of the same size, then compare sampled pixels within a small tolerance
 * or look for the message a failure must log. The framebuffer binding outlives a test, so each
 * drawing test binds the framebuffer it needs instead of relying on the one before.
 */
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/sdl/RenderTarget.h"
#include "engine/sdl/Screenshot.h"
#include "engine/sdl/ShaderProgram.h"

namespace {

constexpr int kW = RenderEnvironment::kWidth;
constexpr int kH = RenderEnvironment::kHeight;

TEST(GlTest, ClearsTheWindowAndReadsItBack) {
    sw::RenderTarget::BindDefault(RenderEnvironment::window().drawableSize());
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    std::vector<uint8_t> pixels;
    sw::RenderTarget::ReadPixels({0, 0}, {kW, kH}, pixels);
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kW) * kH * 4);
    // The expected bytes are the clear colour times 255: 0.2 gives 51, 0.4 gives 102 and 0.6 gives
    // 153. The corners show that the clear and the read both reach the edges.
    for (auto [x, y] :
         {std::pair{0, 0}, {kW - 1, 0}, {0, kH - 1}, {kW - 1, kH - 1}, {kW / 2, kH / 2}})
        EXPECT_TRUE(Near(PixelAt(pixels, kW, x, y), 51, 102, 153)) << x << "," << y;
}

// The PNG is written top row first: GL's bottom-up rows must be flipped.
TEST(GlTest, ScreenshotOfARenderTargetIsUprightOnDisk) {
    std::string error;
    auto target = sw::RenderTarget::Create(kW, kH, error);
    ASSERT_TRUE(target) << error;
    target->Bind();
    // glClear obeys the scissor box, so two clears paint two halves without a shader. GL counts y
    // from the bottom: red fills rows 0 to 479, blue 480 to 959. Left enabled, the scissor would
    // clip later clears too.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, kW, kH / 2);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(0, kH / 2, kW, kH - kH / 2);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    TempFile file("upright.png");
    // SavePng is given only a path, so the target has to stay bound until it returns.
    ASSERT_TRUE(sw::Screenshot::SavePng(file.str()));
    sw::RenderTarget::BindDefault(RenderEnvironment::window().drawableSize());

    int w = 0, h = 0, n = 0;
    unsigned char* png = stbi_load(file.str().c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr);
    std::vector<uint8_t> pixels(png, png + static_cast<size_t>(w) * h * 4);
    stbi_image_free(png);
    ASSERT_EQ(w, kW);
    ASSERT_EQ(h, kH);
    EXPECT_TRUE(Near(PixelAt(pixels, w, 10, 10), 0, 0, 255));      // top of the file: blue
    EXPECT_TRUE(Near(PixelAt(pixels, w, 10, h - 10), 255, 0, 0));  // bottom: red
}

TEST(GlTest, ScreenshotToAnUnwritablePathFailsWithAReason) {
    sw::LogCapture log;
    sw::RenderTarget::BindDefault(RenderEnvironment::window().drawableSize());
    EXPECT_FALSE(sw::Screenshot::SavePng("/nonexistent-folder/shot.png"));
    EXPECT_TRUE(log.Contains(sw::LogLevel::Error,
                             "Screenshot: could not write /nonexistent-folder/shot.png"));
}

TEST(GlTest, ShaderErrorsCarryTheStageAndTheInfoLog) {
    const char* vs =
        "layout(location = 0) in vec3 a_position;\n"
        "void main() { gl_Position = vec4(a_position, 1.0); }\n";
    const char* goodFs = "out vec4 o_colour;\nvoid main() { o_colour = vec4(1.0); }\n";
    const char* badFs = "out vec4 o_colour;\nvoid main() { o_colour = undeclared; }\n";
    std::string error;
    sw::LogCapture log;
    EXPECT_FALSE(sw::ShaderProgram::Create("Broken", vs, badFs, error));
    EXPECT_NE(error.find("Shader 'Broken': fragment stage failed to compile:"), std::string::npos)
        << error;
    // The name can only come from the driver's info log, which shows that the log is passed on.
    EXPECT_NE(error.find("undeclared"), std::string::npos) << error;
    EXPECT_TRUE(log.Contains(sw::LogLevel::Error, error));

    auto good = sw::ShaderProgram::Create("Plain", vs, goodFs, error);
    ASSERT_TRUE(good) << error;
    EXPECT_EQ(good->Find("noSuchUniform"), -1);
}

}  // namespace
