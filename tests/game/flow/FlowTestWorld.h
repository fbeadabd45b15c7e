#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/headless/HeadlessGame.h"
#include "data/AppData.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/DesktopDevice.h"
#include "engine/platform/HeadlessDebugPanel.h"
#include "engine/platform/IHaptics.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "engine/publisher/Publisher.h"
#include "engine/publisher/SimulatedPublisherSdk.h"
#include "game/flow/GameManager.h"
#include "game/stage/StageSceneManager.h"
#include "services/SendEvent.h"
#include "support/AssetFolder.h"
#include "support/EngineWorld.h"
#include "support/GameGlobals.h"
#include "support/LentStore.h"
#include "support/TempDir.h"
#include "ui/HudManager.h"

// Vibrations played, with the game time of each.
class RecordingHaptics : public sw::IHaptics {
public:
    struct Played {
        sw::HapticPattern pattern;
        float time;
    };
    void Play(sw::HapticPattern pattern) override { played.push_back({pattern, sw::Time::time()}); }
    std::vector<Played> played;
};

// The game's own assets copied to a temp folder (so a test may add courses or change the
// stage order), a fresh preference store, a device, debug panel, haptics and publisher of the
// test's own, and an engine. Boot() runs the real boot: "Loading", the courses, "Main".
class FlowTestWorld : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;
    // The 2-second start wait plus a frame per scene operation, with room to spare.
    static constexpr int kBootFrames = 600;

    FlowTestWorld()
        : deviceScope_(device), panelScope_(panel), hapticsScope_(haptics), sdkScope_(sdk) {
        SendEvent::SetLogFile(dir_ / "analytics.jsonl");
        engine_ = std::make_unique<sw::Engine>();
    }

    ~FlowTestWorld() override {
        engine_.reset();
        SendEvent::SetLogFile({});
    }

    // The current engine: the fixture's, or one a test made for a second launch.
    static sw::Engine& engine() { return sw::Engine::Current(); }
    static void Step(int frames = 1) { sw::test::StepFrames(frames, kDt); }

    // Writes an asset below the copied root and drops the parsed-file caches.
    void WriteAsset(const std::string& relative, const std::string& text) {
        assets_.Write(relative, text);
    }
    const std::filesystem::path& assetRoot() const { return assets_.root(); }

    // A course scene of the test's own, added to the build list.
    void AddScene(const std::string& name, const std::string& json) {
        WriteAsset("scenes/" + name + ".json", json);
        nlohmann::json list =
            nlohmann::json::parse(std::ifstream(assets_.root() / "scenes/BuildList.json"));
        (list.is_object() ? list["scenes"] : list).push_back(name);
        WriteAsset("scenes/BuildList.json", list.dump());
    }

    // One bank with these entries.
    void UseStageOrder(const std::vector<std::string>& order) {
        nlohmann::json bank = {{"Comment", "test"}, {"Order", order}};
        WriteAsset("settings/StageOrderSetting.json", nlohmann::json{{"OrderList", {bank}}}.dump());
    }

    // The real boot from "Loading" until the first level is prepared.
    bool Boot() {
        engine().scenes().LoadBuildList();
        if (!engine().scenes().LoadScene("Loading")) return false;
        for (int i = 0; i < kBootFrames; ++i) {
            Step();
            if (GameManager* game = Game(); game && game->IsReady()) return true;
        }
        return false;
    }

    static GameManager* Game() { return HeadlessGame::Game(); }
    static HudManager* Hud() { return Game() ? Game()->HudManager.Get() : nullptr; }
    static Player* Runner() { return Game() ? Game()->Player.Get() : nullptr; }
    static StageSceneManager* Stages() {
        return sw::Scenes().FindObjectOfType<StageSceneManager>();
    }
    static bool Visible(const sw::Ref<sw::GameObject>& object) {
        return object.Get() && object.Get()->activeInHierarchy();
    }

    // The analytics events sent so far, one JSON object each.
    std::vector<nlohmann::json> AnalyticsEvents() const {
        std::vector<nlohmann::json> events;
        std::ifstream in(dir_ / "analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) events.push_back(nlohmann::json::parse(line));
        return events;
    }

    // The preference store's file.
    const std::filesystem::path& storePath() const { return store_.file(); }

    sw::DesktopDevice device;
    sw::HeadlessDebugPanel panel;
    RecordingHaptics haptics;
    sw::SimulatedPublisherSdk sdk;

private:
    sw::test::TempDir dir_{"sw-flow"};
    sw::test::AssetFolder assets_{sw::test::AssetFolder::Start::CopyOfGame};
    sw::test::LentStore store_{dir_ / sw::PreferenceStore::kFileName};
    sw::test::FreshAppData appData_;
    sw::ScopedPlatformService<sw::IDevice> deviceScope_;
    sw::ScopedPlatformService<sw::IDebugPanel> panelScope_;
    sw::ScopedPlatformService<sw::IHaptics> hapticsScope_;
    sw::ScopedPublisherSdk sdkScope_;
    std::unique_ptr<sw::Engine> engine_;
};
