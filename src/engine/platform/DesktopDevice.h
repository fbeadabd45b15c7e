#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/IDevice.h"

namespace sw {

enum class DeviceIdSource {
    StoredFile,   // a random id written once to a file in the user's data folder
    Fixed,        // DesktopDeviceOptions::fixedId
    Unavailable,  // reports "-1", as a phone that refuses to tell
};

struct DesktopDeviceOptions {
    DeviceIdSource idSource = DeviceIdSource::StoredFile;
    // Empty: "device_id" in the data folder in use (DataDirectory: --data-dir, ...).
    std::filesystem::path idFile;
    std::string fixedId;
    // The portrait reference resolution until the window reports its size.
    int screenWidth = 1080;
    int screenHeight = 1920;
};

// The device services on a desktop: everything a phone would report is settable, so a
// developer (or a test) can play offline, with a notch, or in another language.
class DesktopDevice : public IDevice {
public:
    static constexpr const char* kUnavailableId = "-1";
    static constexpr const char* kIdFileName = "device_id";

    explicit DesktopDevice(DesktopDeviceOptions options = {});

    NetworkReachability InternetReachability() const override { return reachability_; }
    std::string DeviceUniqueIdentifier() override;
    ScreenRect SafeArea() const override;
    int ScreenWidth() const override { return width_; }
    int ScreenHeight() const override { return height_; }
    void Vibrate() override;
    SystemLanguage Language() const override;

    void SetInternetReachability(NetworkReachability value) { reachability_ = value; }
    // Simulates a notch; the full screen again after ClearSafeArea.
    void SetSafeArea(const ScreenRect& area) { safeArea_ = area; }
    void ClearSafeArea() { safeArea_.reset(); }
    void SetScreenSize(int width, int height);
    // Overrides the language read from LC_ALL / LC_MESSAGES / LANG.
    void SetLanguage(SystemLanguage language) { language_ = language; }
    void ClearLanguageOverride() { language_.reset(); }

    int vibrateCount() const { return vibrateCount_; }

    static std::filesystem::path DefaultIdFile();

private:
    std::string LoadOrCreateStoredId();

    DesktopDeviceOptions options_;
    NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalArea;
    std::optional<ScreenRect> safeArea_;
    std::optional<SystemLanguage> language_;
    std::optional<std::string> id_;
    int width_;
    int height_;
    int vibrateCount_ = 0;
};

}  // namespace sw
