#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/AppData.h"
#include "data/ConfigData.h"
#include "data/Data.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/DesktopDevice.h"
#include "engine/platform/HeadlessDebugPanel.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "engine/publisher/Publisher.h"
#include "engine/publisher/SimulatedPublisherSdk.h"
#include "engine/ui/Canvas.h"
#include "game/flow/GameManager.h"
#include "publisher/ISdkUseUI.h"
#include "publisher/SdkController.h"
#include "services/SendEvent.h"

// Stands in for the publisher overlay: keeps the tips it is asked to show.
class TipRecorder : public sw::Component, public ISdkUseUI {
public:
    std::vector<std::string> tips;
    void creatShowTips(const std::string& text) override { tips.push_back(text); }
    sw::ScreenRect LoadMsgRect() const override { return {}; }
    sw::ScreenRect MiniVideoRect() const override { return {}; }
    void SetIsshowBanner(bool) override {}
};

// The game's assets copied to a temp folder (a test may replace a catalogue table), a fresh
// preference store, the tuning store, a publisher on an ad-free channel, a tips recorder, a
// game controller for coins and an engine. The scene holds no course: the controller's start
// gives up quietly after logging that it has no stage loader.
class SkinTestWorld : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    SkinTestWorld() : deviceScope_(device), panelScope_(panel), sdkScope_(sdk) {
        std::string pattern = (std::filesystem::temp_directory_path() / "sw-skins-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        dir_ = pattern;
        std::filesystem::copy(sw::Content::AssetRoot(), dir_ / "assets",
                              std::filesystem::copy_options::recursive);
        previousRoot_ = sw::Content::AssetRoot();
        sw::Content::SetAssetRoot(dir_ / "assets");
        sw::Content::ClearCaches();
        OpenStore();
        SendEvent::SetLogFile(dir_ / "analytics.jsonl");
        SdkController::ClearUseUI();
        engine_ = std::make_unique<sw::Engine>();
        config = sw::GameObject::Create("ConfigData")->AddComponent<ConfigData>();
        tipsUI = sw::GameObject::Create("SDKUseUI")->AddComponent<TipRecorder>();
        SdkController::SetUseUI(tipsUI);
        game = sw::GameObject::Create("GameManager")->AddComponent<GameManager>();
        canvas = sw::GameObject::Create("Canvas");
        canvas->AddComponent<sw::Canvas>();
    }

    ~SkinTestWorld() override {
        engine_.reset();
        SdkController::ClearUseUI();
        SendEvent::SetLogFile({});
        AppData::ResetInstance();
        sw::Prefs::Close();
        store_.reset();
        sw::Content::SetAssetRoot(previousRoot_);
        sw::Content::ClearCaches();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    static void Step(int frames = 1) { sw::Engine::Current().StepFrames(frames, kDt); }

    // Replaces an asset of the copied root and drops the parsed caches.
    void WriteAsset(const std::string& relative, const std::string& text) {
        const auto path = dir_ / "assets" / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
        sw::Content::ClearCaches();
    }
    void WriteSetting(const std::string& name, const nlohmann::json& value) {
        WriteAsset("settings/" + name + ".json", value.dump());
    }

    // A restart: the store is closed and opened again from its file.
    void Restart() {
        sw::Prefs::Close();
        store_.reset();
        OpenStore();
    }

    // The analytics events sent so far.
    std::vector<nlohmann::json> AnalyticsEvents() const {
        std::vector<nlohmann::json> events;
        std::ifstream in(dir_ / "analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) events.push_back(nlohmann::json::parse(line));
        return events;
    }

    static bool Owns(const std::string& id) {
        const std::vector<std::string> owned = Data::Skin().HaveSkin;
        return std::find(owned.begin(), owned.end(), id) != owned.end();
    }
    static void Own(const std::vector<std::string>& ids) {
        Data::SkinData skins;
        skins.HaveSkin = ids;
        skins.Save();
    }

    sw::DesktopDevice device;
    sw::HeadlessDebugPanel panel;
    sw::SimulatedPublisherSdk sdk;

private:
    void OpenStore() {
        store_ = std::make_unique<sw::PreferenceStore>(dir_ / sw::PreferenceStore::kFileName);
        sw::Prefs::Use(store_.get());
        AppData::ResetInstance();
    }

    std::filesystem::path dir_;
    std::filesystem::path previousRoot_;
    std::unique_ptr<sw::PreferenceStore> store_;
    sw::ScopedPlatformService<sw::IDevice> deviceScope_;
    sw::ScopedPlatformService<sw::IDebugPanel> panelScope_;
    sw::ScopedPublisherSdk sdkScope_;
    std::unique_ptr<sw::Engine> engine_;

protected:
    ConfigData* config = nullptr;
    TipRecorder* tipsUI = nullptr;
    GameManager* game = nullptr;
    sw::GameObject* canvas = nullptr;
};
