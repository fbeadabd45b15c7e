#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "app/headless/AutoPilot.h"
#include "data/Data.h"
#include "data/LanguageOverride.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "engine/publisher/Publisher.h"
#include "engine/publisher/SimulatedAdOverlayView.h"
#include "engine/publisher/SimulatedPublisherSdk.h"
#include "engine/sdl/WindowedApp.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/flow/GameManager.h"
#include "game/results/RouletteController.h"
#include "game/skins/SkinSelectWindow.h"
#include "game/stage/StageSceneManager.h"
#include "publisher/AgianPlayAd.h"
#include "publisher/SDKUseUI.h"
#include "publisher/SdkController.h"
#include "services/AppReview.h"
#include "services/GDPR_UI.h"
#include "ui/HudManager.h"
#include "ui/OptionMenu.h"

namespace {

namespace fs = std::filesystem;

// Below this a label is lost in its background: covered by something drawn over it, or
// drawn in nearly its button's colour. (The bright buttons' white labels sit at about 2 to 3.)
constexpr double kMinContrast = 1.8;

fs::path GalleryFolder() {
    std::error_code ec;
    fs::path folder = fs::read_symlink("/proc/self/exe", ec).parent_path();
    if (ec) folder = fs::temp_directory_path();
    folder /= "screens/walkthrough";
    fs::create_directories(folder, ec);
    return folder;
}

double Luminance(const uint8_t* p) {
    const auto channel = [](uint8_t v) {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(p[0]) + 0.7152 * channel(p[1]) + 0.0722 * channel(p[2]);
}

double Contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// A label's legibility as drawn: the commonest colour inside its rectangle is the background,
// the glyphs are the pixels that differ most from it (the tenth strongest, so that a stray
// pixel does not count).
double LabelContrast(const Png& png, const sw::Rect& r) {
    const int x0 = std::max(0, static_cast<int>(r.x));
    const int x1 = std::min(png.width, static_cast<int>(r.x + r.width));
    const int y0 = std::max(0, png.height - static_cast<int>(r.y + r.height));
    const int y1 = std::min(png.height, png.height - static_cast<int>(r.y));
    if (x1 - x0 < 2 || y1 - y0 < 2) return 0.0;
    std::map<uint32_t, int> counts;
    const auto at = [&](int x, int y) {
        return &png.rgba[(static_cast<size_t>(y) * static_cast<size_t>(png.width) +
                          static_cast<size_t>(x)) *
                         4];
    };
    const uint8_t* background = nullptr;
    int most = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = at(x, y);
            const uint32_t key = (p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3);
            if (++counts[key] > most) {
                most = counts[key];
                background = p;
            }
        }
    const double bg = Luminance(background);
    std::vector<double> contrasts;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) contrasts.push_back(Contrast(Luminance(at(x, y)), bg));
    std::sort(contrasts.rbegin(), contrasts.rend());
    return contrasts[std::min<size_t>(9, contrasts.size() - 1)];
}

bool Visible(const sw::GameObject* object) {
    return object && object->activeInHierarchy();
}

StageData* stagesOf() {
    StageSceneManager* stages = sw::Scenes().FindObjectOfType<StageSceneManager>();
    return stages ? stages->GetCurrentStageData() : nullptr;
}

// One language's walk through the game's screens, by clicks at the controls' on-screen
// rectangles, through the window's own event path.
class Walkthrough {
public:
    struct Step {
        std::string name;
        std::string file;
        std::string did;
        double weakest = 0.0;
        std::string weakestLabel;
    };

    Walkthrough(sw::WindowedApp& app, sw::Engine& engine, std::string language)
        : app_(app), engine_(engine), language_(std::move(language)) {}

    // Game frames at 1/60 s, drawn only when asked (drawing is what takes time offscreen).
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_.Step(1.0f / 60.0f);
    }
    // One drawn frame: the window reads the events pushed since, and the game steps on them.
    void Pump() {
        app_.AfterStep(engine_);
        engine_.Step(1.0f / 60.0f);
    }
    bool WaitFor(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            engine_.Step(1.0f / 60.0f);
        }
        return done();
    }

    // The control under the centre of its rectangle is the control itself.
    static bool Reachable(const sw::Component* control) {
        if (!control || !Visible(control->gameObject())) return false;
        const auto* rect = control->gameObject()->GetComponent<sw::RectTransform>();
        if (!rect) return false;
        const sw::Rect r = rect->screenRect();
        sw::EventSystem::RaycastResult hit;
        if (!sw::EventSystem::Current().Raycast({r.x + r.width / 2, r.y + r.height / 2}, hit))
            return false;
        return hit.handler == control;
    }

    // A press and a release at the centre of the control's rectangle, in window pixels.
    ::testing::AssertionResult Click(const sw::Component* control) {
        if (!Reachable(control))
            return ::testing::AssertionFailure()
                   << (control ? control->gameObject()->name() : std::string("null"))
                   << " is not on screen under the pointer";
        const sw::Rect r = control->gameObject()->GetComponent<sw::RectTransform>()->screenRect();
        const glm::ivec2 window = app_.window().size();
        const glm::ivec2 pixels = app_.window().drawableSize();
        const int x = static_cast<int>((r.x + r.width / 2) * window.x / pixels.x);
        const int y = static_cast<int>((pixels.y - (r.y + r.height / 2)) * window.y / pixels.y);
        Push(Mouse(SDL_MOUSEMOTION, x, y));
        Push(Mouse(SDL_MOUSEBUTTONDOWN, x, y));
        Pump();
        Push(Mouse(SDL_MOUSEBUTTONUP, x, y));
        Pump();
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult Click(const sw::GameObject* object) {
        return Click(object
                         ? static_cast<const sw::Component*>(object->GetComponent<sw::Selectable>())
                         : nullptr);
    }
    void Key(SDL_Keycode key) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.state = SDL_PRESSED;
        Push(e);
        Pump();
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        Push(e);
        Pump();
    }

    // Saves the screen and checks every reachable control's labels on it.
    void Shot(const std::string& name, const std::string& did) {
        Step step;
        step.name = name;
        step.did = did;
        step.file = language_ + "_" + std::to_string(steps_.size() + 1) + "_" + name + ".png";
        const fs::path path = GalleryFolder() / step.file;
        ASSERT_TRUE(app_.SaveScreenshot(path.string())) << step.file;
        const Png png = LoadPng(path);
        ASSERT_FALSE(png.rgba.empty());
        step.weakest = 1e9;
        const auto* sim = dynamic_cast<const sw::SimulatedPublisherSdk*>(&sw::Publisher::Sdk());
        for (sw::Selectable* control : sw::Scenes().FindObjectsOfType<sw::Selectable>()) {
            if (!Reachable(control)) continue;
            // A native ad takes the taps on its area (the placeholder here does not).
            const sw::Rect r =
                control->gameObject()->GetComponent<sw::RectTransform>()->screenRect();
            const glm::vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
            for (const sw::SimulatedNativeAd& ad :
                 sim ? sim->overlay().nativeAds() : std::vector<sw::SimulatedNativeAd>{})
                EXPECT_FALSE(centre.x >= ad.area.x && centre.x <= ad.area.x + ad.area.width &&
                             centre.y >= ad.area.y && centre.y <= ad.area.y + ad.area.height)
                    << step.file << ": " << control->gameObject()->name() << " lies under "
                    << ad.placement;
            for (sw::Text* text : control->gameObject()->GetComponentsInChildren<sw::Text>(false)) {
                if (text->text().empty() || text->color().a < 0.05f) continue;
                const double c = LabelContrast(png, text->rectTransform()->screenRect());
                const std::string what =
                    control->gameObject()->name() + " \"" + text->text() + "\"";
                EXPECT_GE(c, kMinContrast) << step.file << ": " << what;
                if (c < step.weakest) {
                    step.weakest = c;
                    step.weakestLabel = what;
                }
            }
        }
        steps_.push_back(step);
    }

    const std::vector<Step>& steps() const { return steps_; }
    sw::WindowedApp& app() { return app_; }

private:
    static SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    static void Push(SDL_Event e) { SDL_PushEvent(&e); }

    sw::WindowedApp& app_;
    sw::Engine& engine_;
    std::string language_;
    std::vector<Step> steps_;
};

// The gallery: each language's walk writes its steps beside its screenshots, then the index
// page is rebuilt from every walk there (the languages may run as separate processes).
struct Gallery {
    static constexpr const char* kLanguages[] = {"English", "ChineseSimplified", "Japanese"};

    static void Add(const std::string& language, const std::vector<Walkthrough::Step>& steps) {
        const fs::path folder = GalleryFolder();
        {
            std::ofstream out(folder / (language + ".steps"));
            for (const auto& s : steps)
                out << s.file << '\t' << s.name << '\t' << s.did << '\t' << s.weakest << '\t'
                    << s.weakestLabel << '\n';
        }
        Write(folder);
    }

    static void Write(const fs::path& folder) {
        double weakest = 1e9;
        std::string weakestWhere;
        std::ostringstream body;
        for (const char* language : kLanguages) {
            std::ifstream in(folder / (std::string(language) + ".steps"));
            if (!in) continue;
            body << "<h2>" << language << "</h2>\n";
            std::string line;
            for (int i = 1; std::getline(in, line); ++i) {
                std::vector<std::string> f;
                std::stringstream fields(line);
                for (std::string part; std::getline(fields, part, '\t');) f.push_back(part);
                if (f.size() < 4) continue;
                f.resize(5);  // a step without a control has no weakest label
                const double c = std::stod(f[3]);
                if (c < weakest) {
                    weakest = c;
                    weakestWhere = f[0] + ": " + f[4];
                }
                body << "<figure><img src=\"" << f[0] << "\"><figcaption>" << i << ". <b>" << f[1]
                     << "</b>: " << f[2]
                     << (c > 1e8 ? std::string(" (no control to press)")
                                 : " (weakest label " + f[3] + ")")
                     << "</figcaption></figure>\n";
            }
        }
        const fs::path temp = folder / ("index.html." + std::to_string(::getpid()));
        {
            std::ofstream html(temp);
            html << "<!doctype html><meta charset=\"utf-8\"><title>Walkthrough</title>\n"
                    "<style>body{font-family:sans-serif}figure{display:inline-block;margin:8px;"
                    "width:280px;vertical-align:top}img{width:270px;border:1px solid #888}"
                    "</style>\n"
                 << "<p>Weakest label contrast: " << weakest << " (" << weakestWhere << ")</p>\n"
                 << body.str();
        }
        std::error_code ec;
        fs::rename(temp, folder / "index.html", ec);
        std::cout << "walkthrough gallery: " << (folder / "index.html").string()
                  << "; weakest label contrast " << weakest << " at " << weakestWhere << "\n";
    }
};

class WalkthroughTest : public testing::TestWithParam<const char*> {
protected:
    void TearDown() override {
        RenderEnvironment::window().MakeCurrent();
        sw::Platform::ResetToDefaults();
        sw::Publisher::ResetToDefaults();
        SdkController::isShowAd = SdkController::isYsAdOpen = false;
        SdkController::isOpenAdWhenRead = SdkController::isOpenHt = false;
    }
};

TEST_P(WalkthroughTest, EveryScreenByClicks) {
    const std::string language = GetParam();
    // English walks the ad channel too; the others the default channel.
    const bool adChannel = language == "English";
    ASSERT_TRUE(LanguageOverride::Apply(language));
    sw::PublisherSimOptions publisher;
    if (adChannel) {
        publisher.channel = "oppo";
        publisher.delaySeconds = 1.0f;
    }
    sw::Publisher::SetSimulationOptions(publisher);
    TempFile prefs("walkthrough-" + language + ".db");
    sw::Prefs::Open(prefs.str());
    // Japanese starts in a consent region, so the consent window comes first.
    // The face shop is a tuned feature (off by default): switched on as a tuner would.
    sw::Prefs::SetInt("EnableGoalFaceSkin", 1);
    const bool consent = language == "Japanese";
    if (consent) sw::Prefs::SetInt("is_gdpr_countries", 1);

    sw::WindowedAppOptions options;
    options.window.width = RenderEnvironment::kWidth;
    options.window.height = RenderEnvironment::kHeight;
    options.window.vsync = false;
    std::string error;
    auto app = sw::WindowedApp::Create(options, error);
    ASSERT_TRUE(app) << error;
    std::vector<Walkthrough::Step> steps;
    {
        sw::Engine engine;
        app->Attach(engine);
        ASSERT_TRUE(engine.scenes().LoadBuildList());
        ASSERT_TRUE(engine.scenes().LoadScene(engine.scenes().buildList().front()));
        Walkthrough walk(*app, engine, language);
        GameManager* game = nullptr;
        HudManager* hud = nullptr;
        ASSERT_TRUE(walk.WaitFor(
            [&] {
                game = sw::Scenes().FindObjectOfType<GameManager>();
                hud = game ? game->HudManager.Get() : nullptr;
                return game && game->IsReady() && hud && Visible(hud->PlayButton.Get());
            },
            60 * 60));
        walk.Frames(30);
        auto* sim = dynamic_cast<sw::SimulatedPublisherSdk*>(&sw::Publisher::Sdk());
        ASSERT_NE(sim, nullptr);
        if (consent) {
            GDPR_UI* gdpr = game->gdpr.Get();
            ASSERT_TRUE(gdpr && gdpr->IsShowGdpr());
            EXPECT_EQ(sw::Time::timeScale(), 0.0f) << "the consent window pauses the game";
            const auto control = [&](const char* path) {
                sw::Transform* t = gdpr->transform()->Find(path);
                EXPECT_NE(t, nullptr) << path;
                return t ? t->gameObject() : nullptr;
            };
            const auto onPage = [&](size_t i) { return gdpr->currentPage == gdpr->pages[i]; };
            walk.Shot("consent_welcome", "the consent window's first page");
            ASSERT_TRUE(walk.Click(control("Window/Page_Welcome/ManageButton")));
            EXPECT_TRUE(onPage(1));
            ASSERT_TRUE(walk.Click(control("Window/Page_Analytics/AnalyticsToggle")));
            EXPECT_TRUE(GDPR_UI::analyticsSupport());
            walk.Shot("consent_analytics", "MANAGE showed the analytics page; its toggle stored");
            ASSERT_TRUE(walk.Click(control("Window/Page_Analytics/NextButton")));
            EXPECT_TRUE(onPage(2));
            walk.Shot("consent_advertising", "NEXT showed the advertising page");
            ASSERT_TRUE(walk.Click(control("Window/Page_Advertising/AcceptButton")));
            EXPECT_TRUE(onPage(3)) << "accepting without advertising asks again";
            walk.Shot("consent_needed", "ACCEPT without advertising: the consent-needed page");
            ASSERT_TRUE(walk.Click(control("Window/Page_ConsentNeeded/AcceptButton")));
            EXPECT_FALSE(gdpr->IsShowGdpr());
            EXPECT_EQ(GDPR_UI::currentState(), GDPR_UI::GdprCheckState::Agree);
            EXPECT_TRUE(GDPR_UI::advertising() && GDPR_UI::analyticsSupport());
            walk.Frames(5);
            EXPECT_EQ(sw::Time::timeScale(), 1.0f);
        }
        walk.Shot("home", "the game booted into the home screen");
        if (adChannel) {
            EXPECT_TRUE(sim->overlay().bannerVisible());
        }

        // The shop: bread pages both ways, the face tab, its pages, and back.
        SkinSelectWindow* bread = hud->SkinPage.Get();
        SkinSelectWindow* faces = hud->GoalPage.Get();
        ASSERT_TRUE(walk.Click(hud->SkinButton.Get()));
        walk.Frames(20);
        ASSERT_TRUE(Visible(bread->gameObject()));
        walk.Shot("skins_bread", "SKINS opened the bread page 1");
        ASSERT_TRUE(walk.Click(bread->NextArrow.Get()));
        EXPECT_EQ(bread->PageIndex(), 1);
        walk.Shot("skins_bread_page2", "the next arrow turned to page 2");
        ASSERT_TRUE(walk.Click(bread->PrevArrow.Get()));
        EXPECT_EQ(bread->PageIndex(), 0);
        walk.Shot("skins_bread_back", "the previous arrow turned back to page 1");

        ASSERT_TRUE(walk.Click(bread->UnlockButton_max.Get()));
        walk.Shot("skins_not_enough_coins", "NOT ENOUGH COINS showed the tip");
        EXPECT_EQ(Data::Coin(), 0);

        const int coinsBefore = Data::Coin();
        ASSERT_TRUE(walk.Click(bread->AdCoinButton.Get()));
        if (adChannel) {
            ASSERT_TRUE(sim->overlay().fullScreen().has_value());
            walk.Frames(10);
            walk.Shot("ad_rewarded_video", "FREE COINS opened the rewarded video");
            ASSERT_TRUE(walk.WaitFor([&] { return !sim->overlay().fullScreen(); }, 60 * 3));
            walk.Frames(2);
        }
        EXPECT_EQ(Data::Coin(), coinsBefore + 150);
        walk.Shot("skins_free_coins", "FREE COINS paid 150 coins");
        if (adChannel) {
            // A skipped video pays nothing.
            ASSERT_TRUE(walk.Click(bread->AdCoinButton.Get()));
            walk.Frames(5);
            auto* view = sw::Scenes().FindObjectOfType<sw::SimulatedAdOverlayView>();
            ASSERT_NE(view, nullptr);
            ASSERT_TRUE(walk.Click(view->skipButton.Get()));
            walk.Frames(2);
            EXPECT_FALSE(sim->overlay().fullScreen().has_value());
            EXPECT_EQ(Data::Coin(), coinsBefore + 150) << "a skipped video pays nothing";
            walk.Shot("ad_video_skipped", "Skip closed the video without coins");
        }
        ASSERT_TRUE(walk.Click(bread->AdCoinButton.Get()));
        walk.WaitFor([&] { return !sim->overlay().fullScreen(); }, 60 * 3);
        walk.Frames(2);
        const size_t ownedBefore = Data::Skin().HaveSkin.size();
        const int coinsBeforeUnlock = Data::Coin();
        const int price = std::stoi(bread->UnlockPriceText->text());
        ASSERT_TRUE(walk.Click(bread->UnlockButton.Get()));
        EXPECT_EQ(Data::Skin().HaveSkin.size(), ownedBefore + 1);
        EXPECT_EQ(Data::Coin(), coinsBeforeUnlock - price);
        walk.Shot("skins_unlocked", "UNLOCK bought a random bread of the page for its price");

        ASSERT_TRUE(walk.Click(bread->GoalTab.Get()));
        EXPECT_TRUE(Visible(faces->gameObject()));
        EXPECT_FALSE(Visible(bread->gameObject()));
        walk.Shot("skins_faces", "the TASTER tab opened the face page");
        ASSERT_TRUE(walk.Click(faces->NextArrow.Get()));
        EXPECT_EQ(faces->PageIndex(), 1);
        walk.Shot("skins_faces_page2", "the next arrow turned to face page 2");
        ASSERT_TRUE(walk.Click(faces->PrevArrow.Get()));
        EXPECT_EQ(faces->PageIndex(), 0);
        ASSERT_TRUE(walk.Click(faces->SkinTab.Get()));
        EXPECT_TRUE(Visible(bread->gameObject()));
        walk.Shot("skins_bread_again", "the BREAD tab came back to the bread page");
        ASSERT_TRUE(walk.Click(bread->CloseButton.Get()));
        walk.Frames(20);
        EXPECT_FALSE(Visible(bread->gameObject()));
        EXPECT_TRUE(Visible(hud->PlayButton.Get()));

        // Settings: both toggles, the two pages, close.
        OptionMenu* menu = sw::Scenes().FindObjectOfType<OptionMenu>();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(walk.Click(menu->buttonOpen.Get()));
        EXPECT_TRUE(menu->IsShow());
        EXPECT_EQ(sw::Time::timeScale(), 0.0f);
        walk.Shot(adChannel ? "ad_native_settings" : "settings",
                  "the menu button opened the settings (paused)");
        ASSERT_TRUE(walk.Click(menu->toggleSound.Get()));
        EXPECT_FALSE(Data::IsSoundOn());
        ASSERT_TRUE(walk.Click(menu->toggleVibration.Get()));
        EXPECT_FALSE(Data::IsVibrationOn());
        walk.Shot("settings_off", "sound and vibration switched off and stored");
        ASSERT_TRUE(walk.Click(menu->toggleSound.Get()));
        ASSERT_TRUE(walk.Click(menu->toggleVibration.Get()));
        EXPECT_TRUE(Data::IsSoundOn() && Data::IsVibrationOn());
        const size_t privacy = sim->CallCount("OpenPrivacyPolicy");
        const size_t terms = sim->CallCount("OpenUserAgreement");
        ASSERT_TRUE(walk.Click(menu->buttonPrivacy.Get()));
        EXPECT_EQ(sim->CallCount("OpenPrivacyPolicy"), privacy + 1);
        ASSERT_TRUE(walk.Click(menu->buttonTerms.Get()));
        EXPECT_EQ(sim->CallCount("OpenUserAgreement"), terms + 1);
        ASSERT_TRUE(walk.Click(menu->buttonClose.Get()));
        EXPECT_FALSE(menu->IsShow());
        EXPECT_EQ(sw::Time::timeScale(), 1.0f);

        // The exit panel, by Escape and by A, cancelled both times.
        SDKUseUI* overlay = SDKUseUI::Instance.Get();
        ASSERT_NE(overlay, nullptr);
        for (const SDL_Keycode key : {SDLK_ESCAPE, SDLK_a}) {
            walk.Key(key);
            ASSERT_TRUE(Visible(overlay->panelExit.Get()));
            EXPECT_EQ(sw::Time::timeScale(), 0.0f);
            walk.Shot(
                key == SDLK_ESCAPE ? "exit_panel_escape" : "exit_panel_a",
                key == SDLK_ESCAPE ? "Escape opened the exit panel" : "A opened the exit panel");
            ASSERT_TRUE(walk.Click(overlay->cancelBtn.Get()));
            EXPECT_FALSE(Visible(overlay->panelExit.Get()));
            EXPECT_EQ(sw::Time::timeScale(), 1.0f);
        }

        // The debug panel opens and closes on F1.
        walk.Key(SDLK_F1);
        EXPECT_TRUE(app->debugPanel().IsOpen());
        walk.Shot("debug_panel", "F1 opened the debug panel");
        walk.Key(SDLK_F1);
        EXPECT_FALSE(app->debugPanel().IsOpen());

        // Two levels played to their results: the roulette claimed, then declined; the
        // mysterious offer (its gauge filled beforehand) claimed, then declined.
        int played = 0;
        bool attemptEnded = false;
        GameManager::AttemptOutcome outcome = GameManager::AttemptOutcome::Goal;
        const sw::EventToken attemptToken =
            game->OnAttemptEnded.Add([&](GameManager::AttemptOutcome o) {
                attemptEnded = true;
                outcome = o;
            });
        AutoPilot pilot;
        sw::GameObject* play = hud->PlayButton.Get();
        for (int attempt = 0; played < 2 && attempt < 6; ++attempt) {
            const bool first = played == 0;
            Data::SetMysteriousPercent(99);
            ASSERT_TRUE(walk.WaitFor([&] { return Visible(play); }, 60 * 20));
            walk.Frames(20);
            attemptEnded = false;
            pilot.Reset();
            ASSERT_TRUE(walk.Click(play));
            EXPECT_FALSE(Visible(play));
            for (int f = 0; f < 60 * 120 && !attemptEnded; ++f) {
                pilot.Step(*game->Player, stagesOf());
                walk.Frames(1);
                if (f == 90 && attempt == 0) walk.Shot("run", "PLAY started the run");
            }
            pilot.Step(*game->Player, nullptr);
            ASSERT_TRUE(attemptEnded);
            if (outcome != GameManager::AttemptOutcome::Goal) {
                sw::GameObject* retry = hud->ContinueButton.Get();
                ASSERT_TRUE(walk.WaitFor([&] { return Visible(retry); }, 60 * 10));
                walk.Frames(20);
                walk.Shot(adChannel ? "ad_native_failure" : "failure",
                          "the run failed: the retry button");
                ASSERT_TRUE(walk.Click(retry));
                continue;
            }
            ++played;
            RouletteController* roulette = hud->RouletteController.Get();
            ASSERT_TRUE(walk.WaitFor([&] { return Visible(roulette->gameObject()); }, 60 * 20));
            walk.Frames(30);
            walk.Shot(first && adChannel ? "ad_native_result" : "result",
                      "the goal: the result with the roulette");
            const int before = Data::Coin();
            if (first) {
                ASSERT_TRUE(walk.Click(roulette->ClaimButton()));
                if (adChannel) {
                    walk.Frames(10);
                    ASSERT_TRUE(sim->overlay().fullScreen().has_value());
                    walk.Shot("ad_roulette_video", "CLAIM opened the roulette's video");
                }
            } else {
                ASSERT_TRUE(walk.Click(roulette->NoThanksButton()));
                walk.Frames(5);
                if (adChannel) {
                    ASSERT_TRUE(
                        walk.WaitFor([&] { return sim->overlay().fullScreen().has_value(); }, 60));
                    walk.Shot("ad_interstitial",
                              "NO THANKS paid the plain reward; the interstitial");
                }
            }
            sw::GameObject* claim = hud->ClaimBreadButton.Get();
            ASSERT_TRUE(walk.WaitFor([&] { return Visible(claim); }, 60 * 20));
            EXPECT_GT(Data::Coin(), before) << "the roulette paid";
            walk.Frames(30);
            walk.Shot(first ? "roulette_claimed_offer" : "roulette_declined_offer",
                      first ? "the roulette paid its multiple; the mysterious offer"
                            : "the roulette paid the plain reward; the mysterious offer");
            const size_t owned = Data::Skin().HaveSkin.size();
            if (first) {
                ASSERT_TRUE(walk.Click(claim));
                ASSERT_TRUE(walk.WaitFor([&] { return Visible(play); }, 60 * 20));
                EXPECT_EQ(Data::Skin().HaveSkin.size(), owned + 1) << "the secret bread is owned";
            } else {
                ASSERT_TRUE(walk.Click(hud->ContinueButton_skin.Get()));
                if (adChannel) {
                    ASSERT_TRUE(
                        walk.WaitFor([&] { return sim->overlay().fullScreen().has_value(); }, 60));
                    walk.Frames(10);
                    walk.Shot("ad_interstitial_level_win",
                              "NO, THANKS declined the offer; the level's interstitial");
                    ASSERT_TRUE(walk.WaitFor([&] { return !sim->overlay().fullScreen(); }, 60 * 3));
                }
                ASSERT_TRUE(walk.WaitFor([&] { return Visible(play); }, 60 * 20));
                EXPECT_EQ(Data::Skin().HaveSkin.size(), owned);
            }
            walk.Frames(5);
            walk.Shot(first ? "offer_claimed" : "offer_declined",
                      first ? "CLAIM took the secret bread; the next level"
                            : "the offer declined; the next level");
        }
        game->OnAttemptEnded.Remove(attemptToken);
        EXPECT_EQ(played, 2);
        EXPECT_EQ(Data::CurrentLevel(), 3);

        // Level 3 asks for a review.
        AppReview* review = hud->AppReview.Get();
        ASSERT_NE(review, nullptr);
        ASSERT_TRUE(Visible(review->buttonNotNow->gameObject()) ||
                    Visible(review->buttonSubmit->gameObject()));
        walk.Shot("review", "level 3 opened the review prompt");
        ASSERT_TRUE(walk.Click(review->starButtons[1]->gameObject()));
        EXPECT_FALSE(Visible(review->buttonSubmit->gameObject()));
        EXPECT_TRUE(Visible(review->buttonCancel->gameObject()));
        walk.Shot("review_2_stars", "two stars: cancel only");
        ASSERT_TRUE(walk.Click(review->starButtons[4]->gameObject()));
        EXPECT_TRUE(Visible(review->buttonSubmit->gameObject()));
        walk.Shot("review_5_stars", "five stars: submit offered");
        ASSERT_TRUE(walk.Click(review->buttonCancel.Get()));
        EXPECT_FALSE(Walkthrough::Reachable(review->buttonCancel.Get()));

        // The play-again dialog (nothing in the game opens it yet) runs its callback once.
        int again = 0;
        overlay->OpenAgainPlayePanel([&] { ++again; });
        walk.Pump();
        walk.Shot("again_play", "the play-again dialog");
        ASSERT_TRUE(walk.Click(overlay->m_againplaypanel->okBtn.Get()));
        EXPECT_EQ(again, 1);
        EXPECT_FALSE(Visible(overlay->m_againplaypanel->gameObject()));
        steps = walk.steps();
        app->Finish();
        sw::Publisher::ResetToDefaults();
    }
    Gallery::Add(language, steps);
    sw::Prefs::Close();
}

// Numbered in the order of Gallery::kLanguages; the build runs each as its own test.
INSTANTIATE_TEST_SUITE_P(Languages, WalkthroughTest, testing::ValuesIn(Gallery::kLanguages));

}  // namespace
