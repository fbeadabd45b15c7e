#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/AppData.h"
#include "engine/core/Engine.h"
#include "engine/input/InputState.h"
#include "engine/platform/DesktopDevice.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "engine/publisher/Publisher.h"
#include "engine/publisher/SimulatedPublisherSdk.h"
#include "publisher/SdkController.h"
#include "publisher/ServerManager.h"
#include "support/GameGlobals.h"
#include "support/LentStore.h"

// One test's world for the publisher overlay: a 1080 x 1920 screen, an in-memory preference
// store, a fresh AppData record, a simulated publisher SDK on a chosen channel and the
// bridge's flags at their start values. Frames are a quarter second, exact in binary, so
// whole seconds fall on frame boundaries.
class PublisherUiWorld : public ::testing::Test {
protected:
    static constexpr float kDt = 0.25f;

    PublisherUiWorld() : device_(Options()), deviceScope_(device_) {
        ResetStatics();
        UseChannel("vivo");
    }
    ~PublisherUiWorld() override { ResetStatics(); }

    void UseChannel(const std::string& channel) {
        scope_.reset();
        sw::PublisherSimulationSetting s;
        s.Channel = channel;
        s.DelaySeconds = 2.0f;
        sdk.emplace(std::move(s));
        scope_.emplace(*sdk);
    }

    std::vector<sw::PublisherCall> CallsOf(const char* operation) const {
        std::vector<sw::PublisherCall> out;
        for (const auto& c : sdk->Calls())
            if (c.operation == operation) out.push_back(c);
        return out;
    }
    size_t Calls(const char* operation) const { return sdk->CallCount(operation); }

    // A key pressed for one frame, then released.
    void PressKey(sw::KeyCode key) {
        input().InjectKey(key, true);
        engine.Step(kDt);
        input().InjectKey(key, false);
        engine.Step(kDt);
    }
    sw::InputState& input() { return engine.Service<sw::InputState>(); }

    sw::test::LentStore lent_;
    sw::PreferenceStore& store = lent_.store();
    sw::test::FreshAppData appData_;
    std::optional<sw::SimulatedPublisherSdk> sdk;

private:
    static sw::DesktopDeviceOptions Options() {
        sw::DesktopDeviceOptions o;
        o.idSource = sw::DeviceIdSource::Fixed;
        o.fixedId = "publisher-ui-test";
        o.screenWidth = 1080;
        o.screenHeight = 1920;
        return o;
    }
    static void ResetStatics() {
        SdkController::isAd = true;
        SdkController::isShowAd = false;
        SdkController::isYsAdOpen = false;
        SdkController::isOpenAdWhenRead = false;
        SdkController::isOpenHt = false;
        SdkController::SetInDevelopmentEnvironment(false);
        SdkController::ClearUseUI();
        ServerManager::isRequest = false;
        ServerManager::isGetCustomSwitch = false;
    }

    sw::DesktopDevice device_;
    sw::ScopedPlatformService<sw::IDevice> deviceScope_;
    std::optional<sw::ScopedPublisherSdk> scope_;

protected:
    // Last, so its objects are gone before the SDK, the store and the device are.
    sw::Engine engine;
};
