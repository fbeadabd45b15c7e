#pragma once

#include <gtest/gtest.h>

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
#include "support/AssetFolder.h"
#include "support/EngineWorld.h"
#include "support/GameGlobals.h"
#include "support/LentStore.h"
#include "support/TempDir.h"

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
        SendEvent::SetLogFile(dir_ / "analytics.jsonl");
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
        SendEvent::SetLogFile({});
    }

    static void Step(int frames = 1) { sw::test::StepFrames(frames, kDt); }

    // Replaces an asset of the copied root and drops the parsed caches.
    void WriteAsset(const std::string& relative, const std::string& text) {
        assets_.Write(relative, text);
    }
    void WriteSetting(const std::string& name, const nlohmann::json& value) {
        WriteAsset("settings/" + name + ".json", value.dump());
    }

    // A restart: the store is closed and opened again from its file.
    void Restart() {
        store_.Restart();
        AppData::ResetInstance();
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
    sw::test::TempDir dir_{"sw-skins"};
    sw::test::AssetFolder assets_{sw::test::AssetFolder::Start::CopyOfGame};
    sw::test::LentStore store_{dir_ / sw::PreferenceStore::kFileName};
    sw::test::FreshAppData appData_;
    sw::test::NoSdkUseUI noUseUI_;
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
