#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/AppData.h"
#include "data/ConfigData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/DesktopDevice.h"
#include "engine/platform/HeadlessDebugPanel.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "support/GameGlobals.h"
#include "support/LentStore.h"
#include "support/TempDir.h"

// One test's world for the save data and tuning store: a preference store in a temp file
// lent to sw::Prefs, a headless debug panel, a desktop device with a fixed id and language,
// and an engine for the ConfigData component.
class DataTestEnvironment : public ::testing::Test {
protected:
    static constexpr const char* kDeviceId = "device-under-test";

    DataTestEnvironment() : device_(FixedIdOptions()), deviceScope_(device_), panelScope_(panel) {
        device_.SetLanguage(sw::SystemLanguage::Japanese);
    }

    sw::PreferenceStore& store() { return store_.store(); }
    sw::DesktopDevice& device() { return device_; }

    // A restart: the store is closed and opened again from its file.
    void Restart() {
        store_.Restart();
        AppData::ResetInstance();
    }

    ConfigData* StartConfig() {
        return sw::GameObject::Create("ConfigData")->AddComponent<ConfigData>();
    }

private:
    static sw::DesktopDeviceOptions FixedIdOptions() {
        sw::DesktopDeviceOptions options;
        options.idSource = sw::DeviceIdSource::Fixed;
        options.fixedId = kDeviceId;
        return options;
    }

    sw::test::TempDir dir_{"sw-data"};
    sw::test::LentStore store_{dir_ / sw::PreferenceStore::kFileName};
    sw::test::FreshAppData appData_;
    sw::DesktopDevice device_;
    sw::ScopedPlatformService<sw::IDevice> deviceScope_;

protected:
    sw::HeadlessDebugPanel panel;

private:
    sw::ScopedPlatformService<sw::IDebugPanel> panelScope_;

protected:
    // Last, so its objects are gone before the store and the platform services are.
    sw::Engine engine;
};
