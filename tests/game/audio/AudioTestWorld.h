#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/AppData.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/platform/DesktopDevice.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "support/GameGlobals.h"
#include "support/LentStore.h"

// One test's world for the sound managers: an engine with the headless audio backend, an
// in-memory preference store lent to sw::Prefs, a fresh AppData record and a device with a
// fixed id (so nothing is written outside the test).
class AudioTestWorld : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    AudioTestWorld() : device_(FixedId()), deviceScope_(device_) {}

    static sw::HeadlessAudioBackend& Backend() {
        return static_cast<sw::HeadlessAudioBackend&>(sw::AudioSystem::Current().backend());
    }

    // Names of the clips of every voice that sounds, in slot order.
    static std::vector<std::string> Sounding() {
        std::vector<std::string> names;
        for (const auto& v : Backend().voices())
            if (v.active && !v.paused) names.push_back(v.clip->name());
        return names;
    }

    // A silent clip of a given length: the headless backend only keeps time.
    static std::shared_ptr<const sw::AudioClip> Clip(const std::string& name, float seconds) {
        return std::make_shared<sw::AudioClip>(
            name, std::vector<float>(static_cast<size_t>(
                      seconds * static_cast<float>(sw::AudioClip::kDefaultSampleRate))));
    }

    sw::test::LentStore lent_;
    sw::PreferenceStore& store = lent_.store();
    sw::test::FreshAppData appData_;
    sw::Engine engine;

private:
    static sw::DesktopDeviceOptions FixedId() {
        sw::DesktopDeviceOptions options;
        options.idSource = sw::DeviceIdSource::Fixed;
        options.fixedId = "audio-test-device";
        return options;
    }

    sw::DesktopDevice device_;
    sw::ScopedPlatformService<sw::IDevice> deviceScope_;
};
