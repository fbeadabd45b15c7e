/*
 * Drives the debug panel through SDL's event queue and checks its visibility, its clicks and its
 * layout from outside. The helpers only queue events; they take effect when Frames steps the
 * engine and lets the app finish the frame, and an option has a rectangle to click only once it
 * has been drawn. A hook in the physics phase counts the presses the game sees, so each click can
 * be traced to the panel or to the game.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <vector>

#include "RenderFixture.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/sdl/WindowedApp.h"

namespace {

// The debug panel in a real app window, driven by SDL events as a player would: keys open
// it, clicks reach its widgets, and what it takes the game does not see.
class ImGuiDebugPanelTest : public testing::Test {
protected:
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 640;

    void SetUp() override {
        sw::WindowedAppOptions options;
        options.window.width = kWidth;
        options.window.height = kHeight;
        options.window.vsync = false;
        std::string error;
        app_ = sw::WindowedApp::Create(options, error);
        ASSERT_TRUE(app_) << error;
        engine_ = std::make_unique<sw::Engine>();
        app_->Attach(*engine_);
        engine_->AddHook(sw::FramePhase::Physics, [this] {
            if (sw::Input::GetMouseButtonDown(0)) ++gameClicks_;
        });
    }
    void TearDown() override {
        // The engine was attached to the app, so it is destroyed while the app still exists. The
        // app brought its own window and platform services; the shared window's context and the
        // platform defaults must be put back, or later tests would run against what was just
        // destroyed.
        engine_.reset();
        app_.reset();
        RenderEnvironment::window().MakeCurrent();
        sw::Platform::ResetToDefaults();
    }

    // A failed ASSERT leaves only this helper, not the test that called it.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine_->Step(1.0f / 60.0f);
            ASSERT_TRUE(app_->AfterStep(*engine_));
        }
    }
    // Press and release are queued together, so the panel must react to a key even when both
    // arrive in one frame.
    static void Key(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
    }
    // A click at window coordinates, spread over frames as a hand would.
    void Click(float x, float y) {
        // The pointer moves first and rests for two frames, so the panel knows what lies under it
        // before the button goes down.
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<int>(x);
        e.motion.y = static_cast<int>(y);
        SDL_PushEvent(&e);
        Frames(2);
        // SDL_Event is a union: the motion fields share memory with the button fields and are
        // wiped first. The release below reuses the button and position set here.
        e = {};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(x);
        e.button.y = static_cast<int>(y);
        SDL_PushEvent(&e);
        Frames(2);
        e.type = SDL_MOUSEBUTTONUP;
        SDL_PushEvent(&e);
        Frames(2);
    }
    void ClickOption(sw::DebugOptionToken token) {
        // The rectangle holds the top in y and the bottom in w, so their mean is the row's middle:
        // 40 and 60 give 50. It is empty for an option that was not drawn.
        const std::optional<glm::vec4> r = panel().ItemRect(token);
        ASSERT_TRUE(r) << "option " << token << " not drawn";
        // Left part: a check box's box, a button's face.
        Click((*r).x + 8.0f, ((*r).y + (*r).w) / 2.0f);
    }
    sw::ImGuiDebugPanel& panel() { return app_->debugPanel(); }

    std::unique_ptr<sw::WindowedApp> app_;
    std::unique_ptr<sw::Engine> engine_;
    int gameClicks_ = 0;
};

TEST_F(ImGuiDebugPanelTest, IsThePlatformsPanelAndOpensWithF1OrBackquote) {
    EXPECT_EQ(&sw::Platform::DebugPanel(), &panel());
    std::vector<bool> heard;
    panel().AddVisibilityListener([&](bool open) { heard.push_back(open); });
    Frames(1);
    Key(SDLK_F1);
    Frames(1);
    EXPECT_TRUE(panel().IsOpen());
    Key(SDLK_BACKQUOTE);
    Frames(1);
    EXPECT_FALSE(panel().IsOpen());
    Key(SDLK_BACKQUOTE);
    Frames(1);
    // Both keys toggle the same state: F1 opened the panel, one backquote closed it and the next
    // opened it again, with one notification for each change.
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));
}

TEST_F(ImGuiDebugPanelTest, ClicksReachTheWidgetsAndNotTheGame) {
    bool god = false;
    int coins = 0;
    bool locked = true;
    auto& p = panel();
    const auto godToken = p.AddBool(
        this, {"God mode", "Cheats", 1}, [&] { return god; }, [&](bool v) { god = v; });
    const auto coinToken = p.AddOperation(this, {"Add coins", "Cheats", 2}, [&] { coins += 100; });
    // Without a setter the option is read-only, yet a click on it must still be kept from the
    // game.
    const auto lockedToken = p.AddBool(this, {"Locked", "Info", 5}, [&] { return locked; });
    // An operation that removes every option, itself included, while the panel draws.
    const auto clearToken =
        p.AddOperation(this, {"Remove all", "Info", 6}, [&] { panel().RemoveOwner(this); });
    p.Open();
    Frames(2);

    ClickOption(godToken);
    EXPECT_TRUE(god);
    ClickOption(coinToken);
    EXPECT_EQ(coins, 100);
    ClickOption(lockedToken);
    EXPECT_TRUE(locked) << "a read-only value changed";
    EXPECT_EQ(gameClicks_, 0) << "the game saw clicks on the panel";

    // Below the panel the game has the pointer.
    Click(kWidth / 2.0f, kHeight - 20.0f);
    EXPECT_EQ(gameClicks_, 1);

    ClickOption(clearToken);
    EXPECT_TRUE(p.Options().empty());
    Frames(2);
    EXPECT_FALSE(p.ItemRect(godToken));
}

TEST_F(ImGuiDebugPanelTest, CategoriesAreDrawnInThePanelsOrder) {
    auto& p = panel();
    const auto late = p.AddInt(
        this, {"Level", "Game", 20}, [] { return 3; }, [](int) {});
    const auto early = p.AddText(
        this, {"Server", "Net", 1}, [] { return std::string("local"); }, [](std::string) {});
    const auto general = p.AddFloat(this, {"Speed", "", 10}, [] { return 1.5f; });
    p.AddOperation(this, {"全部皮肤", "Game", 21}, [] {});
    p.Open();
    Frames(2);
    // For a person to look at: the labels, the Chinese one too.
    std::error_code ec;
    const auto folder =
        std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "screens";
    std::filesystem::create_directories(folder, ec);
    EXPECT_TRUE(app_->SaveScreenshot((folder / "debug-panel.png").string()));
    // The expected order follows the sort numbers 1, 10 and 20. Neither the order of registration
    // (late, early, general) nor the alphabetical order of the categories would give it.
    const auto a = p.ItemRect(early), b = p.ItemRect(general), c = p.ItemRect(late);
    ASSERT_TRUE(a && b && c);
    EXPECT_LT((*a).y, (*b).y);
    EXPECT_LT((*b).y, (*c).y);
}

}  // namespace
