#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "RenderFixture.h"
#include "app/headless/HeadlessGame.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/sdl/WindowedApp.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/results/ResultFoodList.h"
#include "game/results/ResultFoodListItem.h"
#include "game/results/RouletteController.h"
#include "game/results/UIResult.h"
#include "game/runner/Food.h"
#include "game/runner/Player.h"
#include "ui/HudManager.h"

namespace {

namespace fs = std::filesystem;

// Where the screens are kept for a person to look at: next to the test program.
fs::path ScreensFolder() {
    std::error_code ec;
    fs::path folder = fs::read_symlink("/proc/self/exe", ec).parent_path() / "screens";
    if (ec) folder = fs::temp_directory_path() / "stackwich-screens";
    fs::create_directories(folder, ec);
    return folder;
}

bool Visible(const sw::GameObject* object) {
    return object && object->activeInHierarchy();
}

// A colour the screen should show: a material's (lit, so brighter or darker, anywhere unless
// an area is given) or a UI graphic's (drawn as it is, inside the graphic's rectangle).
struct Expected {
    std::string what;
    sw::Color colour;
    bool lit = true;
    sw::Rect area;  // screen pixels, bottom-left origin; empty: anywhere
    int minPixels = 40;
};

// What one screen should show, gathered from the live game when it was saved.
struct Screen {
    fs::path file;
    bool saved = false;
    std::vector<Expected> bread;
    std::vector<Expected> food;  // one per kind
    std::vector<Expected> hud;
    // Per food-list row with a model: its materials' colours, inside the row.
    std::vector<std::vector<Expected>> rows;
};

// Saturated enough that matching it says something (white and greys match too much).
bool Distinctive(const sw::Color& c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 0.15f && c.a > 0.5f;
}

// The materials under root, but those of the stacked food (the bread is food too, a toast).
void AddMaterials(const sw::GameObject& root, const std::string& what,
                  const std::set<const Food*>& skip, std::vector<Expected>& out) {
    for (sw::MeshRenderer* r : root.GetComponentsInChildren<sw::MeshRenderer>(false)) {
        if (skip.count(r->gameObject()->GetComponentInParent<Food>())) continue;
        for (const auto& m : r->sharedMaterials())
            if (m && Distinctive(m->color())) out.push_back({what, m->color(), true, {}, 40});
    }
}

// A plain image's colour over a third of its rectangle; its labels' glyphs in theirs.
void AddGraphic(const sw::GameObject* object, const std::string& what, std::vector<Expected>& out) {
    if (!Visible(object)) return;
    constexpr int kGlyphPixels = 20;
    if (const auto* image = object->GetComponent<sw::Image>();
        image && Distinctive(image->color()) && image->sprite().empty()) {
        const sw::Rect r = image->rectTransform()->screenRect();
        out.push_back(
            {what, image->color(), false, r, static_cast<int>(r.width * r.height / 3.0f)});
    }
    for (sw::Text* text : object->GetComponentsInChildren<sw::Text>(false))
        if (!text->text().empty())
            out.push_back({what + " text", text->color(), false,
                           text->rectTransform()->screenRect(), kGlyphPixels});
}

// Pixels that show the colour: the same hue and saturation (direction in RGB) and, when lit,
// any brightness from shade to highlight.
int CountMatches(const Png& png, const Expected& e) {
    const glm::vec3 c{e.colour.r, e.colour.g, e.colour.b};
    const float cc = glm::dot(c, c);
    int x0 = 0, x1 = png.width, y0 = 0, y1 = png.height;  // rows from the top
    if (!e.lit || e.area.width > 0.0f) {
        x0 = std::max(0, static_cast<int>(e.area.x));
        x1 = std::min(png.width, static_cast<int>(e.area.x + e.area.width));
        y0 = std::max(0, png.height - static_cast<int>(e.area.y + e.area.height));
        y1 = std::min(png.height, png.height - static_cast<int>(e.area.y));
    }
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const size_t i =
                (static_cast<size_t>(y) * static_cast<size_t>(png.width) + static_cast<size_t>(x)) *
                4;
            const glm::vec3 p = glm::vec3(png.rgba[i], png.rgba[i + 1], png.rgba[i + 2]) / 255.0f;
            const float k = glm::dot(p, c) / cc;
            const bool bright = e.lit ? k > 0.4f && k < 1.6f : std::abs(k - 1.0f) < 0.1f;
            if (bright && glm::length(p - k * c) < 0.08f * std::max(k * std::sqrt(cc), 0.2f))
                ++count;
        }
    return count;
}

::testing::AssertionResult Shows(const Png& png, const std::vector<Expected>& options,
                                 const std::string& what) {
    std::string tried;
    for (const Expected& e : options) {
        const int n = CountMatches(png, e);
        if (n >= e.minPixels) return ::testing::AssertionSuccess();
        tried +=
            " " + e.what + "(" + std::to_string(n) + " of " + std::to_string(e.minPixels) + ")";
    }
    return ::testing::AssertionFailure() << "no " << what << " colour on screen; tried" << tried;
}

// Every element of the HUD that was up, each in its place.
void ExpectHud(const Png& png, const std::vector<Expected>& hud) {
    EXPECT_FALSE(hud.empty()) << "no HUD element was up";
    for (const Expected& e : hud) EXPECT_TRUE(Shows(png, {e}, e.what));
}

// Blank, or one colour over nearly everything (a clear and nothing drawn).
::testing::AssertionResult Rendered(const Png& png) {
    if (png.rgba.empty()) return ::testing::AssertionFailure() << "no image";
    std::map<uint32_t, int> counts;
    for (size_t i = 0; i + 3 < png.rgba.size(); i += 4)
        counts[(png.rgba[i] >> 3) << 10 | (png.rgba[i + 1] >> 3) << 5 | (png.rgba[i + 2] >> 3)]++;
    int most = 0;
    for (const auto& [colour, n] : counts) most = std::max(most, n);
    const int pixels = png.width * png.height;
    if (counts.size() < 50 || most > pixels * 8 / 10)
        return ::testing::AssertionFailure() << counts.size() << " colours, the commonest on "
                                             << most * 100 / pixels << "% of the screen";
    return ::testing::AssertionSuccess();
}

// The autopilot plays the first level in a window, once for the suite: the home screen,
// the run once the stack holds several kinds of food, and the result are saved as drawn.
class GameScreensTest : public testing::Test {
protected:
    // Fewer than the autopilot waits before pressing a button, so the screen still shows.
    static constexpr int kSettleFrames = HeadlessGame::kPressDelayFrames / 2;
    static constexpr size_t kKindsInRun = 3;
    // Longer than the panel waits between two rows' reveals.
    static constexpr int kRowsSteadyFrames = 15;

    static void SetUpTestSuite() {
        TempFile prefs("screens-prefs.db");
        sw::Prefs::Open(prefs.str());
        Play();
        sw::Prefs::Close();
        RenderEnvironment::window().MakeCurrent();
        sw::Platform::ResetToDefaults();
    }

    static void Play() {
        sw::WindowedAppOptions options;
        options.window.width = RenderEnvironment::kWidth;
        options.window.height = RenderEnvironment::kHeight;
        options.window.vsync = false;
        std::string error;
        auto app = sw::WindowedApp::Create(options, error);
        ASSERT_TRUE(app) << error;
        const fs::path folder = ScreensFolder();
        home_.file = folder / "home.png";
        run_.file = folder / "run.png";
        result_.file = folder / "result.png";
        foodList_.file = folder / "result_food_list.png";
        for (const Screen* s : {&home_, &run_, &result_, &foodList_}) fs::remove(s->file);

        int homeFrames = 0, resultFrames = 0;
        size_t rowsShown = 0;
        int rowsSteady = 0;
        // The food list's rows that show a model, and each model's colours in its row.
        const auto shownRows = [](const HudManager& hud) {
            std::vector<std::vector<Expected>> rows;
            const UIResult* panel = hud.ResultContents.Get();
            const ResultFoodList* list = panel ? panel->ResultFoodList.Get() : nullptr;
            if (!list) return rows;
            for (const sw::Ref<ResultFoodListItem>& item : list->ItemList) {
                if (!item || !Visible(item->gameObject()) || !Visible(item->Food())) continue;
                std::vector<Expected> colours;
                AddMaterials(*item->Food(), item->Food()->name(), {}, colours);
                const auto* rect = item->gameObject()->GetComponent<sw::RectTransform>();
                for (Expected& e : colours) e.area = rect->screenRect();
                if (!colours.empty()) rows.push_back(std::move(colours));
            }
            return rows;
        };
        const auto save = [&](Screen& screen, const GameManager& game, const HudManager& hud) {
            screen.saved = app->SaveScreenshot(screen.file.string());
            if (const Player* player = game.Player.Get()) {
                std::set<const Food*> stacked;
                std::set<FoodType> kinds;
                for (const sw::Ref<Food>& food : player->GetFoodList()) {
                    if (!food) continue;
                    stacked.insert(food.Get());
                    if (kinds.insert(food->Type).second)
                        AddMaterials(*food->gameObject(), std::string(Food::GetName(food->Type)),
                                     {}, screen.food);
                }
                AddMaterials(*player->gameObject(), "bread", stacked, screen.bread);
            }
            AddGraphic(hud.PlayButton.Get(), "play button", screen.hud);
            AddGraphic(hud.NextButton.Get(), "next button", screen.hud);
            if (hud.LevelText) AddGraphic(hud.LevelText->gameObject(), "level", screen.hud);
        };
        HeadlessGame::Options play;
        play.levels = 2;  // the first level's result shows before the game would end
        play.shopEveryLevels = 0;
        play.afterStep = [&] {
            GameManager* game = HeadlessGame::Game();
            HudManager* hud = game ? game->HudManager.Get() : nullptr;
            if (!hud) return true;
            if (!home_.saved && game->IsReady() && Visible(hud->PlayButton.Get()) &&
                ++homeFrames == kSettleFrames)
                save(home_, *game, *hud);
            if (home_.saved && !run_.saved && game->Player) {
                std::set<FoodType> kinds;
                for (const sw::Ref<Food>& food : game->Player->GetFoodList())
                    if (food) kinds.insert(food->Type);
                if (kinds.size() >= kKindsInRun) save(run_, *game, *hud);
            }
            if (run_.saved && !foodList_.saved) {
                std::vector<std::vector<Expected>> rows = shownRows(*hud);
                if (!rows.empty() && rows.size() == rowsShown) {
                    if (++rowsSteady == kRowsSteadyFrames) {
                        foodList_.saved = app->SaveScreenshot(foodList_.file.string());
                        foodList_.rows = std::move(rows);
                    }
                } else {
                    rowsShown = rows.size();
                    rowsSteady = 0;
                }
            }
            const RouletteController* roulette = hud->RouletteController.Get();
            const bool resultShown =
                Visible(hud->NextButton.Get()) || (roulette && Visible(roulette->gameObject()));
            if (run_.saved && resultShown && ++resultFrames == kSettleFrames) {
                save(result_, *game, *hud);
                return false;
            }
            return true;
        };
        std::ostringstream lines;
        {
            HeadlessGame game(play, lines);
            app->Attach(game.engine());
            outcome_ = game.Play();
            app->Finish();
        }
        attempts_ = lines.str();
    }

    static inline Screen home_, run_, result_, foodList_;
    static inline std::string attempts_;
    static inline HeadlessGame::Result outcome_ = HeadlessGame::Result::Stuck;
};

TEST_F(GameScreensTest, HomeScreenShowsTheBreadAndTheHud) {
    ASSERT_TRUE(home_.saved) << attempts_;
    const Png png = LoadPng(home_.file);
    ASSERT_TRUE(Rendered(png));
    EXPECT_TRUE(Shows(png, home_.bread, "bread"));
    ExpectHud(png, home_.hud);
}

TEST_F(GameScreensTest, RunShowsAStackOfSeveralKinds) {
    ASSERT_TRUE(run_.saved) << "the stack never held " << kKindsInRun << " kinds: " << attempts_;
    const Png png = LoadPng(run_.file);
    ASSERT_TRUE(Rendered(png));
    EXPECT_TRUE(Shows(png, run_.bread, "bread"));
    // Each kind of the stack on screen (a layer may hide under the next, so most of them).
    int kindsShown = 0;
    std::string missing;
    for (const Expected& kind : run_.food) {
        if (Shows(png, {kind}, kind.what))
            ++kindsShown;
        else
            missing += " " + kind.what;
    }
    EXPECT_GE(kindsShown, 2) << "food not on screen:" << missing;
    ExpectHud(png, run_.hud);
}

TEST_F(GameScreensTest, ResultScreenIsDrawn) {
    // The game ended on its own after the goal: nothing followed it to draw.
    if (!result_.saved && outcome_ == HeadlessGame::Result::Finished)
        GTEST_SKIP() << "this build shows no result screen after the goal: " << attempts_;
    ASSERT_TRUE(result_.saved) << attempts_;
    const Png png = LoadPng(result_.file);
    ASSERT_TRUE(Rendered(png));
    ExpectHud(png, result_.hud);
}

// The food list's 3D models are drawn by the panel's own camera, over the panel.
TEST_F(GameScreensTest, ResultFoodListRowsShowTheirFood) {
    if (!foodList_.saved && outcome_ == HeadlessGame::Result::Finished)
        GTEST_SKIP() << "this build shows no result screen after the goal: " << attempts_;
    ASSERT_TRUE(foodList_.saved) << "the food list never showed a model: " << attempts_;
    const Png png = LoadPng(foodList_.file);
    ASSERT_TRUE(Rendered(png));
    for (const std::vector<Expected>& row : foodList_.rows)
        EXPECT_TRUE(Shows(png, row, row.front().what + " row"));
}

}  // namespace
