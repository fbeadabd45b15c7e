#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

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

// One test's world for the save data and tuning store: a preference store in a temp file
// lent to sw::Prefs, a headless debug panel, a desktop device with a fixed id and language,
// and an engine for the ConfigData component.
class DataTestEnvironment : public ::testing::Test {
protected:
    static constexpr const char* kDeviceId = "device-under-test";

    DataTestEnvironment() : device_(FixedIdOptions()), deviceScope_(device_), panelScope_(panel) {
        std::string pattern = (std::filesystem::temp_directory_path() / "sw-data-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        dir_ = pattern;
        device_.SetLanguage(sw::SystemLanguage::Japanese);
        OpenStore();
        AppData::ResetInstance();
    }

    ~DataTestEnvironment() override {
        AppData::ResetInstance();
        sw::Prefs::Close();
        store_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    sw::PreferenceStore& store() { return *store_; }
    sw::DesktopDevice& device() { return device_; }

    // A restart: the store is closed and opened again from its file.
    void Restart() {
        sw::Prefs::Close();
        store_.reset();
        OpenStore();
        AppData::ResetInstance();
    }

    ConfigData* StartConfig() {
        return sw::GameObject::Create("ConfigData")->AddComponent<ConfigData>();
    }

private:
    void OpenStore() {
        store_ = std::make_unique<sw::PreferenceStore>(dir_ / sw::PreferenceStore::kFileName);
        EXPECT_TRUE(store_->persistent());
        sw::Prefs::Use(store_.get());
    }

    static sw::DesktopDeviceOptions FixedIdOptions() {
        sw::DesktopDeviceOptions options;
        options.idSource = sw::DeviceIdSource::Fixed;
        options.fixedId = kDeviceId;
        return options;
    }

    std::filesystem::path dir_;
    std::unique_ptr<sw::PreferenceStore> store_;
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
