#pragma once

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include "engine/sdl/Window.h"

// One window and GL context for the whole run: llvmpipe is slow to start and uses every
// core, so tests share it at the portrait test size.
class RenderEnvironment : public testing::Environment {
public:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    void SetUp() override {
        sw::WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.vsync = false;
        std::string error;
        window_ = sw::Window::Open(options, error);
        ASSERT_TRUE(window_) << error;
        KeepGlDriversLoaded();
    }
    void TearDown() override { window_.reset(); }

    // Closing the last window unloads the GL libraries SDL and the driver loaded, yet the
    // main thread's record of their dynamic TLS outlives them, and the leak check at exit
    // scans those stale blocks and crashes. Every library loaded by now stays resident.
    static void KeepGlDriversLoaded() {
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void*) {
                if (info->dlpi_name && info->dlpi_name[0] != '\0')
                    dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
                return 0;
            },
            nullptr);
    }

    static sw::Window& window() { return *window_; }

private:
    static inline std::unique_ptr<sw::Window> window_;
};

// An RGBA pixel read back from a framebuffer or a PNG.
// A PNG as RGBA bytes, top row first; empty when it cannot be read.
struct Png {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

inline Png LoadPng(const std::filesystem::path& path) {
    Png png;
    int n = 0;
    unsigned char* data = stbi_load(path.c_str(), &png.width, &png.height, &n, 4);
    if (!data) return png;
    png.rgba.assign(data, data + static_cast<size_t>(png.width) * png.height * 4);
    stbi_image_free(data);
    return png;
}

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

inline Rgba PixelAt(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

inline ::testing::AssertionResult Near(const Rgba& p, int r, int g, int b, int tolerance = 2) {
    if (std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance &&
        std::abs(p.b - b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << p.r << ", " << p.g << ", " << p.b
                                         << ") is not near (" << r << ", " << g << ", " << b << ")";
}

// A file path under the temp folder, removed at the end of the test.
class TempFile {
public:
    explicit TempFile(const std::string& name)
        : path_(std::filesystem::temp_directory_path() /
                ("sw-render-" + std::to_string(::getpid()) + "-" + name)) {}
    ~TempFile() {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};
